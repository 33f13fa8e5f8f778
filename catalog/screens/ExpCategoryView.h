/*
 * Declares the popup that adds or edits an expense category and the interface through which it
 * reports the outcome. A caller gets the popup from create(), sets a delegate and adds it to a
 * window. The popup is also the delegate type for text fields, so typing in a field can be
 * answered by the popup itself.
 */
#pragma once
#include <memory>

#include "catalog/screens/CatalogPopup.h"
#include "platform/ui/UITextFieldDelegate.h"
#include "store/CatalogRecords.h"

class UIButton;
class UIImageView;
class UIScrollView;
class UITextField;

class ExpCategoryViewDelegate {
public:
    virtual ~ExpCategoryViewDelegate() = default;
    virtual void didExpenseCategoryInserted(const std::shared_ptr<ExpenseCategory>& category) = 0;
    virtual void didExpenseCategoryUpdated(const std::shared_ptr<ExpenseCategory>& category) = 0;
};

// The "New Category" / "Edit Category" popup: a name and one of the 26 icons.
// It stores the category itself, then tells its delegate.
class ExpCategoryView : public CatalogPopup, public UITextFieldDelegate {
public:
    // initWithFrame:andExpenseCategory:isEdit: (create() also builds and opens).
    ExpCategoryView(CGRect frame, std::shared_ptr<ExpenseCategory> category, bool isEdit);
    // The list screen passes a null category with isEdit false to add one, and the tapped row's
    // category with isEdit true to edit it.
    static std::shared_ptr<ExpCategoryView> create(CGRect frame, const std::shared_ptr<ExpenseCategory>& category,
                                                   bool isEdit);

    // Something else must own the delegate: a listener held only by the caller's temporary pointer
    // would expire at once.
    void setDelegate(std::weak_ptr<ExpCategoryViewDelegate> delegate) { delegate_ = std::move(delegate); }
    void setIsEdit_(bool isEdit) { isEdit_ = isEdit; }

    void iconTapped(long tag);
    void saveButtonTapped();

    const std::shared_ptr<ExpenseCategory>& expCat_() const { return expCat_m; }
    const std::shared_ptr<UITextField>& nameField() const { return nameField_; }
    const std::shared_ptr<UIScrollView>& iconGrid() const { return grid_; }
    const std::shared_ptr<UIView>& selectionFrame() const { return selection_; }

    bool shouldChangeCharactersInRange(const std::shared_ptr<UITextField>& textField, NSRange range,
                                       const std::string& string) override;
    void textFieldDidEndEditing(const std::shared_ptr<UITextField>& textField) override;
    bool textFieldShouldReturn(const std::shared_ptr<UITextField>& textField) override;

private:
    void build();
    CGRect selectionRectFor(long iconIndex) const;

    std::shared_ptr<ExpenseCategory> expCat_m;
    // Has no default here, so the constructor must set it before anything reads it.
    bool isEdit_;
    std::shared_ptr<UITextField> nameField_;
    std::shared_ptr<UIImageView> nameIcon_;
    std::shared_ptr<UIScrollView> grid_;
    std::shared_ptr<UIView> selection_;
    // Weak, so an open popup does not keep its listener alive; lock it before each call.
    std::weak_ptr<ExpCategoryViewDelegate> delegate_;
};
