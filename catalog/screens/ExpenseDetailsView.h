#pragma once
#include <memory>
#include <string>
#include <vector>

#include "catalog/screens/CatalogPopup.h"
#include "catalog/screens/SelectExpCategoryView.h"
#include "catalog/services/CurrencyAmountText.h"
#include "platform/foundation/NSDate.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextFieldDelegate.h"
#include "shell/dates/ZVDatePickerView2.h"
#include "shell/media/FullSizeImageDelegate.h"
#include "store/CatalogRecords.h"

class PhotoSource;
class UIImageView;
class UITextField;

class ExpenseDetailsViewDelegate {
public:
    virtual ~ExpenseDetailsViewDelegate() = default;
    virtual void didSaveTripExpense(const std::shared_ptr<ExpenseData>& expense) = 0;
    virtual void didUpdateTripExpense(const std::shared_ptr<ExpenseData>& expense) = 0;
    virtual void didCancelTripExpense() = 0;
};

// The "Expense Details" popup: amount, category, date and receipt photo of one
// expense. It edits a working copy and writes it into the expense only at a
// successful Done, then hands the expense to its delegate (it stores nothing
// itself). A picked photo is written at once; a deleted or replaced one only
// leaves the expense: its file goes at Done when no stored expense names it,
// else when the changed expense is stored. Photos picked but not kept go when
// the editor closes.
class ExpenseDetailsView : public CatalogPopup,
                           public UITableViewDataSource,
                           public UITableViewDelegate,
                           public UITextFieldDelegate,
                           public SelectExpCategoryViewDelegate,
                           public FullSizeImageDelegate,
                           public ZVDatePickerView2Delegate {
public:
    // initWithFrame:rect:andExpData: (create() also builds and opens).
    ExpenseDetailsView(CGRect frame, std::shared_ptr<ExpenseData> expense);
    static std::shared_ptr<ExpenseDetailsView> create(CGRect frame, CGRect rect,
                                                      const std::shared_ptr<ExpenseData>& expense);

    void setDelegate(std::weak_ptr<ExpenseDetailsViewDelegate> delegate) { delegate_ = std::move(delegate); }
    void setIsEdit_(bool isEdit) { isEdit_ = isEdit; }

    void saveButtonTapped();
    void openViewer();

    const std::shared_ptr<ExpenseData>& expData_() const { return expData_m; }
    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    const std::shared_ptr<UITextField>& amountField() const { return amountField_; }
    const std::shared_ptr<UIImageView>& thumbnail() const { return thumbnail_; }
    const std::string& receiptName() const { return receiptName_; }
    const OptDecimal& amount() const { return amount_; }
    const std::string& categoryName() const { return categoryName_; }
    NSDate date() const { return date_; }

    long numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                           const NSIndexPath& indexPath) override;
    CGFloat heightForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                    const NSIndexPath& indexPath) override;
    CGFloat heightForHeaderInSection(const std::shared_ptr<UITableView>&, long) override { return 0.001; }
    CGFloat heightForFooterInSection(const std::shared_ptr<UITableView>&, long) override { return 0.001; }
    void didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, const NSIndexPath& indexPath) override;
    void scrollViewWillBeginDragging(const std::shared_ptr<UIScrollView>& scrollView) override;

    void textFieldDidBeginEditing(const std::shared_ptr<UITextField>& textField) override;
    bool shouldChangeCharactersInRange(const std::shared_ptr<UITextField>& textField, NSRange range,
                                       const std::string& string) override;
    void textFieldDidEndEditing(const std::shared_ptr<UITextField>& textField) override;
    bool textFieldShouldReturn(const std::shared_ptr<UITextField>& textField) override;

    void didSelectExpenseCategory(const std::shared_ptr<ExpenseCategory>& category) override;
    void didDeleteBtnTapped() override;
    void didSelectedDate(NSDate date) override;

private:
    void build();
    std::shared_ptr<UIImage> receiptImage() const;
    void endAmountEditing();
    void askToDiscard();
    // Deletes the photos picked while the editor was open, except `kept`: no
    // stored expense names them.
    void dropPickedPhotos(const std::string& kept);

    std::shared_ptr<ExpenseData> expData_m;
    bool isEdit_ = false;
    NSDate date_;
    OptDecimal amount_;
    std::string categoryName_;
    std::optional<std::int64_t> iconIndex_;
    std::string receiptName_;
    std::vector<std::string> pickedPhotos_;
    CurrencyAmountText amountText_{2};
    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<UITextField> amountField_;
    std::shared_ptr<UIImageView> thumbnail_;
    std::shared_ptr<PhotoSource> photoSource_;
    std::weak_ptr<ExpenseDetailsViewDelegate> delegate_;
};
