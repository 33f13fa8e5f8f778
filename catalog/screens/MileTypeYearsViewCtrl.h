/*
 * Declares a two-section table screen that also acts as delegate of the text fields in its cells.
 * Its state is the chosen date, the type being edited and a weak link to the field in use;
 * updateToolbarTapped needs all three, so a field must have begun editing first. Cells are built
 * from the date alone and can be thrown away at each reload.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "catalog/screens/MileageRatesViewController.h"
#include "catalog/services/CurrencyAmountText.h"

// A rate screen on which each of the four rates of the chosen year's card can
// be typed and stored with "Update"; it can also open the popup that adds a card.
class MileTypeYearsViewCtrl : public UIViewController,
                              public UITableViewDataSource,
                              public UITableViewDelegate,
                              public UITextFieldDelegate {
public:
    // Base of the field tags: row n carries 200 + n, which rateField and textFieldDidBeginEditing
    // both rely on.
    static constexpr long kRateFieldTag = 200;

    void viewDidLoad() override;
    void updateToolbarTapped();
    void addMileageType();
    std::string getUserString(std::size_t index) const;

    NSDate dateSelected_() const { return dateSelected_m; }
    const std::string& selectedPurpose_() const { return selectedPurpose_m; }
    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    std::shared_ptr<UITextField> rateField(long row) const;

    long numberOfSectionsInTableView(const std::shared_ptr<UITableView>&) override { return 2; }
    long numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                           const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, const NSIndexPath& indexPath) override;
    void scrollViewWillBeginDragging(const std::shared_ptr<UIScrollView>& scrollView) override;

    void textFieldDidBeginEditing(const std::shared_ptr<UITextField>& textField) override;
    bool shouldChangeCharactersInRange(const std::shared_ptr<UITextField>& textField, NSRange range,
                                       const std::string& string) override;
    bool textFieldShouldReturn(const std::shared_ptr<UITextField>& textField) override;

private:
    NSDate dateSelected_m;
    // Type that the next update writes to; replaced as soon as a field with a known tag begins
    // editing.
    std::string selectedPurpose_m = "Personal";
    std::vector<RateKeyUserStringMap> userKeyMapArr_;
    // One object both formats the stored rates and judges each keystroke, so display and input
    // follow the same setting.
    CurrencyAmountText rateText_{3};
    // Weak because the cell owns the field; after a reload has dropped the cell, lock() gives null
    // and an update has no effect.
    std::weak_ptr<UITextField> selectedTextField_;
    std::shared_ptr<UITableView> tableView_;
};
