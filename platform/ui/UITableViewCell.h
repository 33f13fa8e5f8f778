#pragma once
#include <memory>
#include <string>

#include "platform/ui/UIAppearance.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIView.h"

template <class Cell>
class ReusableViewPool;

enum UITableViewCellStyle {
    UITableViewCellStyleDefault = 0,
    UITableViewCellStyleValue1 = 1,
    UITableViewCellStyleValue2 = 2,
    UITableViewCellStyleSubtitle = 3,
};

enum UITableViewCellAccessoryType {
    UITableViewCellAccessoryNone = 0,
    UITableViewCellAccessoryDisclosureIndicator = 1,
    UITableViewCellAccessoryDetailDisclosureButton = 2,
    UITableViewCellAccessoryCheckmark = 3,
    UITableViewCellAccessoryDetailButton = 4,
};

enum UITableViewCellSelectionStyle {
    UITableViewCellSelectionStyleNone = 0,
    UITableViewCellSelectionStyleBlue = 1,
    UITableViewCellSelectionStyleGray = 2,
    UITableViewCellSelectionStyleDefault = 3,
};

enum UITableViewCellEditingStyle {
    UITableViewCellEditingStyleNone = 0,
    UITableViewCellEditingStyleDelete = 1,
    UITableViewCellEditingStyleInsert = 2,
};

// One row of a table. Its content goes in the content view (the text label,
// detail label and image view of the standard styles live there); an accessory
// takes room at the right. Made with std::make_shared, by a table's data
// source or the table's registration (NibRegistry files build theirs in code).
class UITableViewCell : public UIView {
public:
    static UIAppearance<UITableViewCell>& appearance() { return UIAppearance<UITableViewCell>::shared(); }
    static constexpr CGFloat kDefaultWidth = 320;
    static constexpr CGFloat kDefaultHeight = 44;
    static constexpr CGFloat kAccessoryWidth = 38;
    static constexpr CGFloat kMargin = 15;

    explicit UITableViewCell(UITableViewCellStyle style = UITableViewCellStyleDefault,
                             std::string reuseIdentifier = "");
    // A cell of the default style, as an interface file makes one.
    explicit UITableViewCell(CGRect frame);

    UITableViewCellStyle style() const { return style_; }
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }

    // Never null.
    const std::shared_ptr<UIView>& contentView() const;
    const std::shared_ptr<UILabel>& textLabel() const;
    // Nullptr for the default style.
    std::shared_ptr<UILabel> detailTextLabel() const;
    const std::shared_ptr<UIImageView>& imageView() const;

    UITableViewCellAccessoryType accessoryType() const { return accessoryType_; }
    void setAccessoryType(UITableViewCellAccessoryType type);
    // A view of the caller's own in the accessory's place (it wins over the type).
    const std::shared_ptr<UIView>& accessoryView() const { return accessoryView_; }
    void setAccessoryView(std::shared_ptr<UIView> view);
    UITableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(UITableViewCellSelectionStyle style) { selectionStyle_ = style; }
    // Behind the content; the selected one shows while selected or highlighted
    // (unless the selection style is none).
    const std::shared_ptr<UIView>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<UIView> view);
    const std::shared_ptr<UIView>& selectedBackgroundView() const { return selectedBackgroundView_; }
    void setSelectedBackgroundView(std::shared_ptr<UIView> view);

    bool isSelected() const { return selected_; }
    void setSelected(bool selected) { setSelected(selected, false); }
    virtual void setSelected(bool selected, bool animated);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted) { setHighlighted(highlighted, false); }
    virtual void setHighlighted(bool highlighted, bool animated);

    // Called when the cell is taken from the reuse queue, before its data source
    // fills it again: selection and highlight are cleared.
    virtual void prepareForReuse();
    // Interface files call it once the cell and its outlets are made.
    virtual void awakeFromNib() {}

    void layoutSubviews() override;
    // The cell's own height at the given width: what an automatic row height takes.
    CGSize sizeThatFits(CGSize size) const override;
    void didMoveToSuperview() override;

private:
    template <class Cell>
    friend class ReusableViewPool;
    void attachParts() const;
    void showSelection();

    UITableViewCellStyle style_;
    std::string reuseIdentifier_;
    std::shared_ptr<UIView> contentView_;
    std::shared_ptr<UILabel> textLabel_;
    std::shared_ptr<UILabel> detailTextLabel_;
    std::shared_ptr<UIImageView> imageView_;
    UITableViewCellAccessoryType accessoryType_ = UITableViewCellAccessoryNone;
    std::shared_ptr<UIView> accessoryView_;
    UITableViewCellSelectionStyle selectionStyle_ = UITableViewCellSelectionStyleDefault;
    std::shared_ptr<UIView> backgroundView_;
    std::shared_ptr<UIView> selectedBackgroundView_;
    bool selected_ = false;
    bool highlighted_ = false;
};
