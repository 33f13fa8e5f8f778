#pragma once
#include <memory>
#include <optional>
#include <string>

#include "catalog/screens/ExpenseDetailsView.h"
#include "platform/ui/UIView.h"
#include "store/repository/RouteSoFar.h"
#include "trips/screen/KeptNumberText.h"
#include "trips/notes/TripNotesView.h"

class UIButton;
class UILabel;
class ZVMapSmallView;
class ZVParentViewController;
struct MainViewData;
class TripDataEx;
struct TripRouteData;

class MainDetailsViewDelegate {
public:
    virtual ~MainDetailsViewDelegate() = default;
    virtual void didUpdateTripDataEx(const std::shared_ptr<TripDataEx>& trip) = 0;
};

// The trip card under the header: distance, unit, date, start and end time
// and a small map of the trip; it adds an expense or edits the notes of the
// trip and reports the changed trip to its delegate.
class MainDetailsView : public UIView, public ExpenseDetailsViewDelegate, public TripNotesViewDelegate {
    struct Token {};

public:
    static std::shared_ptr<MainDetailsView> create(CGRect frame);
    MainDetailsView(Token, CGRect frame);

    void layoutSubviews() override;
    void didMoveToWindow() override;
    void setParentViewCtrl(std::weak_ptr<ZVParentViewController> parent) { parentViewCtrl_ = std::move(parent); }
    void setTripDataEx(std::shared_ptr<TripDataEx> trip) { tDataEx_ = std::move(trip); }
    void setMainViewData(const std::shared_ptr<MainViewData>& data);
    void setDelegate_(std::weak_ptr<MainDetailsViewDelegate> delegate) { delegate_ = std::move(delegate); }
    // Draws the trip's places and route, or follows the user when the trip
    // has no located place. A trip being recorded is drawn while the card is
    // on a screen, and when it comes onto one.
    void refreshMapView();
    void expBtnTapped();
    void notesBtnTapped();
    void mapViewTapped();
    void updateData();

    void didSaveTripExpense(const std::shared_ptr<ExpenseData>& expense) override;
    void didUpdateTripExpense(const std::shared_ptr<ExpenseData>&) override {}
    void didCancelTripExpense() override {}
    void didTripNotesEntered(const std::string& notes) override;
    void didTripNotesCancelled() override {}

    const std::shared_ptr<TripDataEx>& tripDataEx() const { return tDataEx_; }
    const std::shared_ptr<UILabel>& distanceLbl() const { return distanceLbl_; }
    const std::shared_ptr<UILabel>& unitLbl() const { return unitLbl_; }
    const std::shared_ptr<UILabel>& startDateLbl() const { return startDateLbl_; }
    const std::shared_ptr<UILabel>& originTimeLbl() const { return originTimeLbl_; }
    const std::shared_ptr<UILabel>& destTimeLbl() const { return destTimeLbl_; }
    const std::shared_ptr<UIButton>& expenseButton() const { return expenseBtn_; }
    const std::shared_ptr<UIButton>& notesButton() const { return notesBtn_; }
    const std::shared_ptr<ZVMapSmallView>& mapView() const { return mapView_; }

private:
    void setupView();

    std::shared_ptr<UIView> bgView_;
    std::shared_ptr<UIView> containerView_;
    std::shared_ptr<UILabel> distanceLbl_, unitLbl_, startDateLbl_, originTimeLbl_, destTimeLbl_;
    KeptNumberText distanceText_{"%0.1f"};
    // A date's texts, kept while what they are written from stays: the start
    // itself, or the end's minute in the zone (the end moves at every live
    // step, its text only with its minute), and the locale and zone.
    struct KeptDateTexts {
        double key = 0;
        std::string locale, zone;
        std::string time, day;
        bool holds(double k, const std::string& l, const std::string& z) const {
            return key == k && locale == l && zone == z;
        }
    };
    std::optional<KeptDateTexts> keptStart_, keptEnd_;
    std::shared_ptr<UIButton> expenseBtn_, notesBtn_;
    std::shared_ptr<ZVMapSmallView> mapView_;
    // The route of the trip being recorded, read on as it grows.
    RouteSoFar routeSoFar_;
    // A recorded trip's map left undrawn while the card was on no screen.
    bool mapOwed_ = false;
    std::shared_ptr<TripDataEx> tDataEx_;
    std::shared_ptr<MainViewData> mainViewData_;
    std::weak_ptr<ZVParentViewController> parentViewCtrl_;
    std::weak_ptr<MainDetailsViewDelegate> delegate_;
};
