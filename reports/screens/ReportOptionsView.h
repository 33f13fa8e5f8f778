#pragma once
#include <memory>

#include "platform/ui/UITableView.h"
#include "reports/ReportQuery.h"
#include "store/AppConstants.h"

class UIControl;

// Told when the options pop-up is closed with its done control.
class ReportOptionsViewDelegate {
public:
    virtual ~ReportOptionsViewDelegate() = default;
    virtual void didSelectReportOptions(const std::shared_ptr<ReportQuery>& query) = 0;
};

// The pop-up that ticks a report's optional columns. A tap flips the option
// inside the query itself, so the choice holds at once; the done control
// closes. Its interface file is "ReportOptionsView". Made with create() for
// the opener's area of the window (it covers the whole window, its card on
// that area); the caller adds it to the key window.
class ReportOptionsView : public UIView, public UITableViewDataSource, public UITableViewDelegate {
    struct Token {};

public:
    static std::shared_ptr<ReportOptionsView> create(CGRect frame, const std::shared_ptr<ReportQuery>& query);
    ReportOptionsView(Token, const AppConstants::PopupPlacement& place);

    void doneButtonTapped(const std::shared_ptr<UIControl>& sender);
    void closeInAnimation();

    long numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                           const NSIndexPath& indexPath) override;
    std::string titleForHeaderInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    CGFloat heightForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, const NSIndexPath& indexPath) override;
    CGFloat heightForHeaderInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    // The title on two lines if need be.
    std::shared_ptr<UIView> viewForHeaderInSection(const std::shared_ptr<UITableView>& tableView,
                                                   long section) override;
    void didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, const NSIndexPath& indexPath) override;

    std::shared_ptr<ReportQuery> reportQuery_;
    std::shared_ptr<UIView> bgView_;
    std::weak_ptr<UIView> popupView_;
    std::weak_ptr<UITableView> tableView_;
    std::weak_ptr<ReportOptionsViewDelegate> reportOptionDelegate_;
    // The opener's area in the view's coordinates: where the card goes.
    CGRect area_;

private:
    void openInAnimation();
};

// Registers the interface file "ReportOptionsView" unless one is registered.
void registerReportOptionsViewNib();
