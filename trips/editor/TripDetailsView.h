#pragma once
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/ui/UITableViewDataSource.h"
#include "platform/ui/UITableViewDelegate.h"
#include "trips/editor/TripDetailsDelegate.h"

class TripDataDBInterface;
class UIButton;
class UILabel;
class UIToolbar;
class ZVParentViewController;

class TripDetailsViewDelegate {
public:
    virtual ~TripDetailsViewDelegate() = default;
    // Answers whether the new trip is stored; the editor stays open when not.
    virtual bool didTripAdded(const std::shared_ptr<TripDataEx>& trip) = 0;
    virtual void didTripUpdated(const std::shared_ptr<TripDataEx>& trip) = 0;
};

// The trip editor: a panel with every field of a trip as a row; a tap opens
// the popup of that field, Save writes the fields into the trip and hands it
// to the opener, which stores it. "Add Trip" has Cancel, "Edit Trip" not. A
// new trip is stored before the editor closes: one the store refuses is said
// to be unsaved, and the editor stays open with everything entered.
class TripDetailsView : public TripDetailsDelegate, public UITableViewDataSource, public UITableViewDelegate {
    struct Token {};

public:
    static std::shared_ptr<TripDetailsView> create(CGRect frame);
    TripDetailsView(Token, CGRect frame);
    ~TripDetailsView() override;

    void setDelegate(std::weak_ptr<TripDetailsViewDelegate> delegate) { delegate_ = std::move(delegate); }
    void setParentViewCtrl(std::weak_ptr<ZVParentViewController> parent) { parentVc_ = std::move(parent); }
    void setIsEdit(bool isEdit);
    void setTripType(const std::string& type);
    void setTripDataEx(std::shared_ptr<TripDataEx> trip);
    void setTripDatas();
    void keyboardOnScreen(const NSNotification& notification);
    void doneToolbarTapped();
    std::shared_ptr<UIToolbar> createTextFieldToolbar(const std::shared_ptr<UITextField>& field);
    void cancelButtonTapped();
    void saveButtonTapped();
    void closeViewWithCompletion(std::function<void()> completion);
    // The height the notes text takes when wrapped to the table's width.
    CGFloat getNotesHeight(const std::string& text) const;

    long numberOfSectionsInTableView(const std::shared_ptr<UITableView>& tableView) override;
    long numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                           const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, const NSIndexPath& indexPath) override;
    void didMoveToSuperview() override;

    bool isEdit() const { return isEdit_; }
    const std::shared_ptr<UIView>& bgView() const { return bgView_; }
    const std::shared_ptr<UILabel>& navLabel() const { return navLabel_; }
    const std::shared_ptr<UIButton>& doneBtn() const { return doneBtn_; }
    const std::shared_ptr<UIButton>& cancelBtn() const { return cancelBtn_; }

protected:
    void showSelectedDates() override;

private:
    void build();
    void showTripNotSaved();
    // The anchor of a row's popup: its top in the editor, plus half a row.
    CGRect anchorFor(const NSIndexPath& indexPath, CGFloat x) const;
    std::shared_ptr<UIView> popupHost() const;

    std::shared_ptr<TripDataDBInterface> tripDBInterface_;
    std::shared_ptr<UIView> bgView_;
    std::shared_ptr<UIView> navView_;
    std::shared_ptr<UILabel> navLabel_;
    std::shared_ptr<UIButton> doneBtn_;
    std::shared_ptr<UIButton> cancelBtn_;
    std::weak_ptr<ZVParentViewController> parentVc_;
    bool isEdit_ = false;
    std::function<void()> closeCompletion_;
    // The receipt photos the trip's expenses named when the editor was filled:
    // a cancel deletes only the photos added since.
    std::set<std::string> photosAtOpen_;
    std::weak_ptr<TripDetailsViewDelegate> delegate_;
};
