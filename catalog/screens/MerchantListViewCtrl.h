/*
 * Declares a screen that is data source and delegate of its own table, so row callbacks and public
 * actions work on one shared list. viewDidLoad has to run before the rest, because the table, the
 * hint and the editor are null until then. The accessors return references to the members
 * themselves, which last no longer than the screen.
 */
#pragma once
#include <memory>

#include "catalog/screens/MerchantEditing.h"
#include "platform/ui/UITableView.h"
#include "shell/controls/ZVParentViewController.h"
#include "store/CatalogRecords.h"

class UIButton;
class UILabel;

// The settings screen "Merchants": every merchant by name, add, edit on a tap,
// delete on a swipe.
class MerchantListViewCtrl : public ZVParentViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    void viewDidLoad() override;
    void fillMerchantList();
    void addMerchant();

    const MerchantList& merchantList_() const { return merchantList_m; }
    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    const std::shared_ptr<UIButton>& addButton() const { return addButton_; }
    const std::shared_ptr<UILabel>& noMerchantView_() const { return hint_; }
    const std::shared_ptr<MerchantEditing>& editing() const { return editing_; }

    long numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                           const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, const NSIndexPath& indexPath) override;
    // Lets the table offer the swipe that ends in commitEditingStyle.
    bool respondsToCommitEditingStyle() const override { return true; }
    void commitEditingStyle(const std::shared_ptr<UITableView>& tableView, UITableViewCellEditingStyle editingStyle,
                            const NSIndexPath& indexPath) override;

private:
    // Row n of the table is element n; fillMerchantList replaces the whole list, and
    // commitEditingStyle takes out one element.
    MerchantList merchantList_m;
    std::shared_ptr<MerchantEditing> editing_;
    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<UIButton> addButton_;
    std::shared_ptr<UILabel> hint_;
};
