/*
 * Gives the last row of a table section a shadow and takes it off the other rows. The two public
 * methods differ only in the look they pass to the shared helper, and both return the cell they
 * were given, changed in place.
 */
#include "shell/controls/ZVShadowTableViewCell.h"

#include "platform/ui/UITableView.h"

namespace {

struct ShadowLook {
    CGFloat radius;
    float opacity;
    CGSize offset;
};

std::shared_ptr<UITableViewCell> applyShadow(const std::shared_ptr<UITableView>& tableView,
                                             const std::shared_ptr<UITableViewCell>& cell, NSIndexPath indexPath,
                                             const ShadowLook& look) {
    if (!tableView || !cell) return cell;
    const auto& layer = cell->layer();
    // Rows count from 0, so in a section of 4 rows only row 3 gets the shadow.
    if (indexPath.row == tableView->numberOfRowsInSection(indexPath.section) - 1) {
        layer->setShadowColor(UIColor::blackColor());
        layer->setShadowRadius(look.radius);
        layer->setShadowOpacity(look.opacity);
        layer->setShadowOffset(look.offset);
    } else {
        // Table views reuse cells, so one that was last before may return in another row with its
        // shadow still set; zero opacity hides it whatever the other values are.
        layer->setShadowOpacity(0);
    }
    return cell;
}

}  // namespace

std::shared_ptr<UITableViewCell> ZVShadowTableViewCell::setShadowForCell(const std::shared_ptr<UITableView>& tableView,
                                                                         const std::shared_ptr<UITableViewCell>& cell,
                                                                         NSIndexPath indexPath) {
    return applyShadow(tableView, cell, indexPath, {3.0, 0.07F, CGSizeMake(0, 2)});
}

std::shared_ptr<UITableViewCell> ZVShadowTableViewCell::setMinimumShadowForCell(
    const std::shared_ptr<UITableView>& tableView, const std::shared_ptr<UITableViewCell>& cell,
    NSIndexPath indexPath) {
    // The values are radius, opacity and offset in that order: blur and drop are a quarter point
    // each, much tighter than the 3 and 2 above, with opacity 0.1 against 0.07.
    return applyShadow(tableView, cell, indexPath, {0.25, 0.1F, CGSizeMake(0, 0.25)});
}
