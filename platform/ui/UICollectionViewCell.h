#pragma once
#include <memory>
#include <string>

#include "platform/ui/UIView.h"

template <class Cell>
class ReusableViewPool;

// One item of a collection view: content goes in the content view; the
// selected background shows while the cell is selected or highlighted. Made
// with std::make_shared by the collection view's registration.
class UICollectionViewCell : public UIView {
public:
    explicit UICollectionViewCell(CGRect frame = CGRectZero);

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    // Never null.
    const std::shared_ptr<UIView>& contentView() const;
    const std::shared_ptr<UIView>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<UIView> view);
    const std::shared_ptr<UIView>& selectedBackgroundView() const { return selectedBackgroundView_; }
    void setSelectedBackgroundView(std::shared_ptr<UIView> view);

    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);

    // Called when the cell is taken from the reuse queue: selection and
    // highlight are cleared.
    virtual void prepareForReuse();
    // Interface files call it once the cell and its outlets are made.
    virtual void awakeFromNib() {}

    void layoutSubviews() override;
    void didMoveToSuperview() override;

private:
    template <class Cell>
    friend class ReusableViewPool;
    void attachParts() const;
    void showSelection();

    std::string reuseIdentifier_;
    std::shared_ptr<UIView> contentView_;
    std::shared_ptr<UIView> backgroundView_;
    std::shared_ptr<UIView> selectedBackgroundView_;
    bool selected_ = false;
    bool highlighted_ = false;
};
