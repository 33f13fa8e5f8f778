/*
 * Declares a popup view that is its own table's data source and delegate, so the rows it shows
 * come straight from its own state. That state is a vector of merchant-and-tick pairs, beside two
 * objects that may be shared with the caller: the trip's merchant list and the pending link
 * changes. Results leave through a delegate interface with one call for the merchants and one for
 * the pending changes.
 */
#pragma once
#include <memory>
#include <vector>

#include "catalog/screens/MerchantEditing.h"
#include "platform/ui/UITableView.h"
#include "store/CatalogRecords.h"

class UIButton;
class UILabel;

// One row of the trip merchant picker: a merchant and its tick.
struct SelectMerchantData {
    std::shared_ptr<MerchantData> merchantData_;
    // A row starts unticked, so whoever fills the rows has to set the tick for merchants already
    // on the trip.
    bool isSelected_ = false;
};

class SelectTripMerchantViewDelegate {
public:
    virtual ~SelectTripMerchantViewDelegate() = default;
    // The list comes by reference, so a receiver that wants it after the call must copy it.
    virtual void didMerchantListSelected(const MerchantList& merchants) = 0;
    // Passed as a shared pointer, so the receiver can hold on to the same object instead of
    // copying it.
    virtual void didConsolidatedMerchantListUpdated(const std::shared_ptr<ConsolidatedMerchantList>& pending) = 0;
};

// The trip editor's "Merchants" popup: every merchant with a tick on the
// trip's; Done reports the ticked ones and the link changes to apply when the
// trip is saved.
class SelectTripMerchantView : public UIView, public UITableViewDataSource, public UITableViewDelegate {
public:
    // initWithFrame:rectFrame: (create() also builds, reads and opens).
    explicit SelectTripMerchantView(CGRect frame);
    static std::shared_ptr<SelectTripMerchantView> create(CGRect frame, CGRect rectFrame);

    void setDelegate(std::weak_ptr<SelectTripMerchantViewDelegate> delegate) { delegate_ = std::move(delegate); }
    void setParentViewCtrl(std::weak_ptr<ZVParentViewController> parent);
    // The trip's own list, refilled at Done.
    void setMerchantLIst(std::shared_ptr<MerchantList> merchants);
    // Keeps the caller's object, not a copy. A null argument would replace the empty default, so
    // pass a real object.
    void setConsolidatedMerchantList(std::shared_ptr<ConsolidatedMerchantList> pending) { pending_ = std::move(pending); }

    void addMerchant();
    void merchantInfoTapped(long row);
    void saveButtonTapped();

    // These are the table's rows, ticked or not; the result is a reference into the view and is
    // valid only while the view lives.
    const std::vector<SelectMerchantData>& newMerchantArr_() const { return rows_; }
    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    const std::shared_ptr<UIButton>& addButton() const { return addButton_; }
    const std::shared_ptr<UILabel>& noMerchantView_() const { return hint_; }
    const std::shared_ptr<MerchantEditing>& editing() const { return editing_; }

    long numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    std::string titleForHeaderInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    CGFloat heightForHeaderInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                           const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, const NSIndexPath& indexPath) override;

private:
    void build();
    void refresh();

    MerchantList merchantArr_;
    std::vector<SelectMerchantData> rows_;
    std::shared_ptr<MerchantList> merchantList_ = std::make_shared<MerchantList>();
    std::shared_ptr<ConsolidatedMerchantList> pending_ = std::make_shared<ConsolidatedMerchantList>();
    std::shared_ptr<MerchantEditing> editing_;
    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<UIButton> addButton_;
    std::shared_ptr<UILabel> hint_;
    bool closing_ = false;
    // Held weakly, so the popup does not keep its listener alive and the pointer must be locked
    // before use.
    std::weak_ptr<SelectTripMerchantViewDelegate> delegate_;
};
