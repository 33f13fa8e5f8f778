#pragma once
#include <memory>

#include "platform/ui/NSIndexPath.h"
#include "platform/ui/UITableViewCell.h"

class UITableView;

// A plain cell; the class operations give the last row of a section a soft
// shadow below it (and take it off every other row), so a grouped block of
// cells reads as one card.
class ZVShadowTableViewCell : public UITableViewCell {
public:
    using UITableViewCell::UITableViewCell;

    // Last row of its section: black shadow, radius 3, opacity 0.07, offset 0 x 2;
    // any other row: opacity 0. Returns `cell`.
    static std::shared_ptr<UITableViewCell> setShadowForCell(const std::shared_ptr<UITableView>& tableView,
                                                             const std::shared_ptr<UITableViewCell>& cell,
                                                             NSIndexPath indexPath);
    // The same with radius 0.25, opacity 0.1 and offset 0 x 0.25.
    static std::shared_ptr<UITableViewCell> setMinimumShadowForCell(const std::shared_ptr<UITableView>& tableView,
                                                                    const std::shared_ptr<UITableViewCell>& cell,
                                                                    NSIndexPath indexPath);
};
