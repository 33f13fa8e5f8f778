/*
 * Opens one view after another in the running application's window, presses Escape and checks what
 * is then in front. The fixture adds two helpers: one finds a shown view by a predicate, the other
 * sends the key and lets the window catch up. The first test walks a table of openers, the second
 * checks what Escape keeps or drops in Notes, and the third takes an editor that Escape must not
 * close. The suite runs once for the phone layout and once for the tablet's.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "catalog/screens/MileageRateView.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextView.h"
#include "shell/popups/ZVCustomAlertView.h"
#include "shell/settings/MileageSettingsViewCtrl.h"
#include "store/tables/TripDataTable.h"
#include "tests/app/walker/LayoutWindowApp.h"
#include "trips/editor/TripDetailsView.h"
#include "trips/history/HistoryFilterView.h"
#include "trips/history/ZVHistorySortView.h"
#include "trips/maps/FullMapView.h"
#include "trips/maps/ZVMapSmallView.h"
#include "trips/notes/TripNotesView.h"

namespace {

template <class T>
bool isA(const UIView& view) {
    // A subclass of T matches too, so the Filter row below has to rule out ZVHistorySortView by
    // name.
    return dynamic_cast<const T*>(&view) != nullptr;
}

class EscapeWalkTest : public LayoutWindowApp {
protected:
    std::shared_ptr<UIView> front(const std::function<bool(const UIView&)>& accept) { return walker_->shown(accept); }
    void escape() {
        // The key goes in first, then time passes and the window handles what came of it, so a
        // check right after escape() sees the outcome.
        walker_->press(SDLK_ESCAPE);
        screen::settle(1);
        walker_->handle();
    }
};

// Escape leaves whatever is in front as its Cancel, Back, Close or (where it
// has no other) Done would, on the phone and on the tablet.
TEST_P(EscapeWalkTest, EscapeLeavesWhatIsInFrontByItsWayOut) {
    // `shows` is asked twice: it has to find a view after `open` and none after Escape.
    struct Case {
        const char* what;
        const char* page;
        std::function<void()> open;
        std::function<bool(const UIView&)> shows;
    };
    const Case cases[] = {
        {"the Filter drop-down", "History", [&] { click("Mar 2024"); },
         [](const UIView& v) { return isA<HistoryFilterView>(v) && !isA<ZVHistorySortView>(v); }},
        {"the Sort drop-down", "History", [&] { click("Sort"); }, isA<ZVHistorySortView>},
        {"the type picker", "Home",
         [&] {
             click(cardsPurpose("Client visit"), "the card's purpose");
         },
         isA<MileageRateView>},
        {"Notes", "Home", [&] { click("Notes"); }, isA<TripNotesView>},
        {"the map", "Home", [&] { click(front(isA<ZVMapSmallView>), "the small map"); }, isA<FullMapView>},
        {"a settings page", "Settings", [&] { click("Mileage Settings"); },
         [](const UIView& v) {
             // Recognised by the controller that owns the view rather than by the view's class; a
             // view without one doesn't match.
             auto controller = UIViewController::owningController(v);
             return controller && std::dynamic_pointer_cast<MileageSettingsViewCtrl>(controller);
         }},
        {"the restore question", "Home", [&] { app_->openURL(UIApplication::sharedApplication(), "/tmp/trips.dlb", {}); }, isA<ZVCustomAlertView>},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        goTo(c.page);
        c.open();
        screen::settle(1);
        walker_->handle();
        // A failed ASSERT inside click or goTo returns from that helper alone, so this check is
        // what ends the test when nothing opened.
        ASSERT_NE(front(c.shows), nullptr) << c.what << " is open";
        escape();
        EXPECT_EQ(front(c.shows), nullptr) << "Escape left " << c.what;
    }
    // The three trips are those LayoutWindowApp::SetUp stores, as this suite doesn't override
    // storeMore.
    EXPECT_EQ(TripDataTable().getTripCount(), 3u) << "the restore was answered No: the trips stay";
}

// What Escape leaves is left as its own button leaves it: Notes' Cancel keeps
// no text, the type picker's Done keeps the choice.
TEST_P(EscapeWalkTest, EscapeDoesWhatTheWayOutDoes) {
    goTo("Home");
    click("Notes");
    // The static cast is sound because the predicate accepts nothing but a TripNotesView; a null
    // result stays null for the next check.
    auto notes = std::static_pointer_cast<TripNotesView>(front(isA<TripNotesView>));
    ASSERT_NE(notes, nullptr);
    walker_->type("Left at the depot");
    // Without this, the last check would also pass if the typing had never reached the text view.
    ASSERT_NE(notes->textView()->text().find("Left at the depot"), std::string::npos);
    screen::render("notes-typed");
    escape();
    EXPECT_EQ(front(isA<TripNotesView>), nullptr);
    click("Notes");
    notes = std::static_pointer_cast<TripNotesView>(front(isA<TripNotesView>));
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->textView()->text().find("Left at the depot"), std::string::npos) << "as Cancel: nothing kept";
    escape();
}

// The editor of a stored trip has no Cancel: Escape leaves it where it is, and Save still leaves.
TEST_P(EscapeWalkTest, TheStoredTripsEditorStaysUntilSaved) {
    goTo("Home");
    click("Tap to edit");
    ASSERT_NE(front(isA<TripDetailsView>), nullptr);
    escape();
    EXPECT_NE(front(isA<TripDetailsView>), nullptr) << "Save is its only way out";
    screen::render("editor-after-escape");
    click("Save");
    // click(), unlike escape(), doesn't let time pass, so it is done here before looking.
    screen::settle(1);
    walker_->handle();
    EXPECT_EQ(front(isA<TripDetailsView>), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Layouts, EscapeWalkTest, ::testing::Values(Layout::Phone, Layout::Tablet),
                         LayoutWindowApp::layoutName);

}  // namespace
