/*
 * Declares a popup that acts as data source and delegate of its own table, as delegate of its rate
 * fields and as receiver of the date picker's answer. Input from all of these gathers in the
 * private members until Save passes it on. Objects come from create, which builds the card after a
 * shared_ptr owns the view.
 */
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "catalog/services/CurrencyAmountText.h"
#include "platform/foundation/NSDate.h"
#include "platform/ui/NSIndexPath.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextFieldDelegate.h"
#include "shell/dates/ZVDatePickerView2.h"

class UITextField;

// The popup that adds a rate card: a start and an end date and the four
// rates. "Save" stores the card when both dates are set in order and no card
// covers the start; otherwise it says what is missing and stays open.
class MileageTypeDetailsView : public UIView,
                               public UITableViewDataSource,
                               public UITableViewDelegate,
                               public UITextFieldDelegate,
                               public ZVDatePickerView2Delegate {
public:
    // Base of the rate field tags: the field of row n has the tag 100 + n.
    static constexpr long kRateFieldTag = 100;

    // Sets only the starting rates; the card and the table stay null until createPopupView has
    // run, so use create instead.
    explicit MileageTypeDetailsView(CGRect frame);
    static std::shared_ptr<MileageTypeDetailsView> create(CGRect frame);

    void saveButtonTapped();
    void cancelButtonTapped();
    void closeView();
    // The date popup's answer for the date row last tapped.
    void didSelectedDate(NSDate date) override;

    const std::shared_ptr<UIView>& popupView_() const { return popupView_m; }
    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    std::shared_ptr<UITextField> rateField(long row) const;
    const OptDate& startDate_() const { return startDate_m; }
    const OptDate& endDate_() const { return endDate_m; }

    long numberOfSectionsInTableView(const std::shared_ptr<UITableView>&) override { return 2; }
    long numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                           const NSIndexPath& indexPath) override;
    CGFloat heightForHeaderInSection(const std::shared_ptr<UITableView>&, long section) override {
        // The height is tiny instead of 0 because a grouped table takes 0 as a request for its
        // default height. Only the rates get a visible gap above them.
        return section == 0 ? 0.001 : 20;
    }
    CGFloat heightForFooterInSection(const std::shared_ptr<UITableView>&, long) override { return 0.001; }
    void didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, const NSIndexPath& indexPath) override;

    void textFieldDidBeginEditing(const std::shared_ptr<UITextField>& textField) override;
    bool shouldChangeCharactersInRange(const std::shared_ptr<UITextField>& textField, NSRange range,
                                       const std::string& string) override;
    void textFieldDidEndEditing(const std::shared_ptr<UITextField>& textField) override;

private:
    void createPopupView(CGRect area);

    std::shared_ptr<UIView> popupView_m;
    std::shared_ptr<UITableView> tableView_;
    // Both dates stay empty until their row is tapped, even though the row already shows the
    // current date.
    OptDate startDate_m;
    OptDate endDate_m;
    std::map<std::string, Decimal> rates_;
    // The date row last tapped, empty before the first tap; it decides which date the picker's
    // answer changes.
    std::optional<NSIndexPath> selectedIndexPath_;
    CurrencyAmountText rateText_{2};
    // Goes from false to true once, when closing starts, and blocks further saving and closing.
    bool closing_ = false;
};
