#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalog/services/RateCardYears.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITableViewCell.h"
#include "platform/ui/UITextFieldDelegate.h"
#include "platform/ui/UIViewController.h"

class UIImageView;
class UILabel;
class UITextField;

// A row of the rate screens: icon, label, rate field and arrow.
class MileageRatesTableViewCell : public UITableViewCell {
public:
    MileageRatesTableViewCell(CGFloat width, std::string reuseIdentifier);
    // The label, rate field and arrow follow the row's width.
    void layoutSubviews() override;
    std::shared_ptr<UIImageView> iconImageView_;
    std::shared_ptr<UILabel> textLabel_;
    std::shared_ptr<UITextField> detailTextField_;
    std::shared_ptr<UIImageView> rightArrowImageView_;

private:
    void layOut(CGFloat width);
};

// The "Years" sheet of the rate screens, presented by `presenter`: one action
// per year, then "Cancel", opened at the year of `shown`; a choice hands over
// that year's card date.
void presentYearSheet(UIViewController& presenter, const std::vector<RateKeyUserStringMap>& years, NSDate shown,
                      std::function<void(NSDate)> chosen);
// The icon of a mileage type on the rate screens.
std::string rateTypeIcon(const std::string& type);

// The "Mileage Rate" screen: the rates of one year's card, a "Year" row that
// opens the sheet of the years with cards, and the Personal rate, the one the
// user may change.
class MileageRatesViewController : public UIViewController,
                                   public UITableViewDataSource,
                                   public UITableViewDelegate,
                                   public UITextFieldDelegate {
public:
    void viewDidLoad() override;

    void selectYears();
    void updateToolbarTapped();

    NSDate dateSelected_() const { return dateSelected_m; }
    const std::vector<RateKeyUserStringMap>& userKeyMapArr_() const { return userKeyMapArr_m; }
    const std::shared_ptr<UITableView>& tableView_() const { return tableView_m; }
    std::shared_ptr<UITextField> rateField(long row) const;

    long numberOfSectionsInTableView(const std::shared_ptr<UITableView>&) override { return 2; }
    long numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                           const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, const NSIndexPath& indexPath) override;
    void willDisplayCell(const std::shared_ptr<UITableView>& tableView, const std::shared_ptr<UITableViewCell>& cell,
                         const NSIndexPath& indexPath) override;
    void textFieldDidEndEditing(const std::shared_ptr<UITextField>& textField) override;

private:
    NSDate dateSelected_m;
    std::string selectedPurpose_ = "Personal";
    std::vector<RateKeyUserStringMap> userKeyMapArr_m;
    std::shared_ptr<UITextField> selectedTextField_;
    std::shared_ptr<UITableView> tableView_m;
};
