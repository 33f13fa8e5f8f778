#pragma once
#include <memory>
#include <vector>

#include "platform/ui/UITableView.h"

class UIButton;
#include "reports/ExportTripData.h"
#include "store/TripData.h"

// Told of the trip chosen in the "Select Trip" pop-up.
class TripListViewDelegate {
public:
    virtual ~TripListViewDelegate() = default;
    virtual void didTripSelected(const std::shared_ptr<ExportTripData>& trip) = 0;
};

// "Select Trip": every stored trip by its purpose; a tap ticks one (ticks
// follow the purpose text), "Save" reports the trip last tapped, "Cancel"
// closes without a report. Made with create() (it slides in at once); the
// opener sets the delegate and adds it to the key window.
class TripListView : public UIView, public UITableViewDataSource, public UITableViewDelegate {
    struct Token {};

public:
    static std::shared_ptr<TripListView> create(CGRect frame, std::shared_ptr<ExportTripData> trip);
    TripListView(Token, CGRect frame);

    void saveButtonTapped();
    void cancelButtonTapped();
    void closeView();
    void openWithAnimation(bool animated);

    long numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                           const NSIndexPath& indexPath) override;
    CGFloat heightForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, const NSIndexPath& indexPath) override;
    CGFloat heightForHeaderInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    CGFloat heightForFooterInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    void didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, const NSIndexPath& indexPath) override;

    std::shared_ptr<ExportTripData> expTripData_;
    std::vector<std::shared_ptr<TripData>> tripArray_;
    std::shared_ptr<UIView> popupView_;
    std::shared_ptr<UITableView> tableView;
    std::shared_ptr<UIButton> saveButton_;
    std::shared_ptr<UIButton> cancelButton_;
    std::weak_ptr<TripListViewDelegate> delegate;

private:
    void build();
};
