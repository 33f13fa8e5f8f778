#pragma once
#include <memory>
#include <string>

#include "platform/ui/UILabel.h"
#include "platform/ui/UIView.h"

// The header or footer a table makes for a section title: the title in a
// label inset from the left edge.
class UITableViewHeaderFooterView : public UIView {
public:
    static constexpr CGFloat kMargin = 15;

    explicit UITableViewHeaderFooterView(std::string reuseIdentifier = "");

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    const std::shared_ptr<UIView>& contentView() const;
    // Never null.
    const std::shared_ptr<UILabel>& textLabel() const { return textLabel_; }

    void layoutSubviews() override;
    void didMoveToSuperview() override;

private:
    void attachParts() const;

    std::string reuseIdentifier_;
    std::shared_ptr<UIView> contentView_;
    std::shared_ptr<UILabel> textLabel_;
};
