#pragma once
#include <memory>
#include <string>

#include "catalog/screens/CatalogPopup.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextFieldDelegate.h"
#include "store/tables/MileageRatePurposeTable.h"

class UITextField;
class ZVParentViewController;

class SelectMileageNameViewDelegate {
public:
    virtual ~SelectMileageNameViewDelegate() = default;
    virtual void didSelectMileageNameView(const std::string& purpose) = 0;
};

// The "Purpose" popup of one mileage type: its purposes with a tick on the
// selected one, an "Add new" field that stores a typed purpose under the type,
// a swipe that deletes one after asking, and Done (or a row tap) reporting the
// selected purpose.
class SelectMileageNameView : public CatalogPopup,
                              public UITableViewDataSource,
                              public UITableViewDelegate,
                              public UITextFieldDelegate {
public:
    explicit SelectMileageNameView(CGRect frame);

    void setDelegate_(std::weak_ptr<SelectMileageNameViewDelegate> delegate) { delegate_ = std::move(delegate); }
    void setParentViewCtrl(std::weak_ptr<ZVParentViewController> parent) { parentVc_ = std::move(parent); }
    void setMileagePurposeName(const std::string& purpose) { selectedMileageName_m = purpose; }
    // Keeps the type, builds the popup, opens it and loads the type's purposes.
    void setMileageName(const std::string& mileageType);
    void updateData();

    void saveButtonTapped();
    void insertPurposeToDB();
    void deletePurpose(long row);

    const std::string& selectedMileageName_() const { return selectedMileageName_m; }
    const MileageRatePurposeList& mileageNameArr_() const { return mileageNameArr_m; }
    const std::shared_ptr<UITextField>& addMileageNameTextField_() const { return addField_; }
    const std::shared_ptr<UITableView>& tableView_() const { return tableView_m; }

    long numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                           const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, const NSIndexPath& indexPath) override;
    bool canEditRowAtIndexPath(const std::shared_ptr<UITableView>&, const NSIndexPath&) override { return false; }

    void textFieldDidEndEditing(const std::shared_ptr<UITextField>& textField) override;
    bool textFieldShouldReturn(const std::shared_ptr<UITextField>& textField) override;

private:
    void build();
    void askToDelete(long row);

    std::string mileageType_;
    std::string selectedMileageName_m;
    MileageRatePurposeList mileageNameArr_m;
    std::shared_ptr<UITextField> addField_;
    std::shared_ptr<UITableView> tableView_m;
    std::weak_ptr<ZVParentViewController> parentVc_;
    std::weak_ptr<SelectMileageNameViewDelegate> delegate_;
};
