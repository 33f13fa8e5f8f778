/*
 * Drives the trip notes popup in a test window and checks what leaves it by Save, by Cancel and by
 * a tap on the backdrop. Each test opens it through open(), types, taps or raises a keyboard, then
 * reads the shared reports_ delegate and the popup's superview, which is null once it has closed.
 * The superview is read after screen::settle(), which lets the closing finish.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UITextInputDriver.h"
#include "platform/ui/UITextView.h"
#include "platform/ui/UITouchDriver.h"
#include "trips/notes/TripNotesView.h"
#include "tests/support/ScreenKit.h"
#include "tests/support/TestEnvironment.h"

namespace {

// Keeps the reports in a list rather than a flag, so a second report from one Save fails the
// comparison too.
struct NotesReports : TripNotesViewDelegate {
    void didTripNotesEntered(const std::string& notes) override { entered.push_back(notes); }
    void didTripNotesCancelled() override { ++cancelled; }
    std::vector<std::string> entered;
    int cancelled = 0;
};

class TripNotesViewTest : public ScreenTestOn<DrivloTest> {
protected:

    // For nullopt setNotes is not called at all; that is how a test stands for a trip without
    // notes.
    std::shared_ptr<TripNotesView> open(std::optional<std::string> notes) {
        auto popup = TripNotesView::create(window()->bounds(), CGRectMake(300, 500, 40, 40));
        popup->setDelegate_(reports_);
        if (notes) popup->setNotes(*notes);
        window()->addSubview(popup);
        screen::settle();
        return popup;
    }
    std::shared_ptr<NotesReports> reports_ = std::make_shared<NotesReports>();
};

TEST_F(TripNotesViewTest, SaveReportsOnlyAChangedTextAndAlwaysForATripWithoutNotes) {
    struct Case {
        const char* what;
        std::optional<std::string> given;
        std::string typed;  // appended to the given text
        std::vector<std::string> reported;
    };
    // Save compares the final text with the given one: "Client visit" left alone gives no report,
    // with " and lunch" added it gives one, and with nothing given even "" is reported.
    const std::vector<Case> cases = {
        {"unchanged notes", std::string("Client visit"), "", {}},
        {"changed notes", std::string("Client visit"), " and lunch", {"Client visit and lunch"}},
        {"a trip without notes, saved empty", std::nullopt, "", {""}},
    };
    for (const auto& c : cases) {
        reports_->entered.clear();
        auto popup = open(c.given);
        EXPECT_TRUE(popup->textView()->isFirstResponder()) << c.what << ": focused once open";
        if (!c.typed.empty()) UITextInputDriver::typeText(popup->textView(), c.typed);
        screen::tap(popup->saveButton());
        EXPECT_EQ(reports_->entered, c.reported) << c.what;
        screen::settle();
        EXPECT_EQ(popup->superview(), nullptr) << c.what;
    }
}

TEST_F(TripNotesViewTest, ThePanelRisesAboveTheKeyboardButNeverLowerThanTheMinimum) {
    auto popup = open(std::string("Parking at the north gate"));
    const CGFloat height = window()->bounds().size.height;
    struct Case {
        CGFloat keyboard;
        CGFloat bottom;
    };
    // The bottom distance is the larger of the keyboard's height and 290: a keyboard of 216 leaves
    // 290, one of 346 lifts the panel to 346.
    for (const Case c : {Case{216, 290}, Case{346, 346}}) {
        UIKeyboardDriver::showKeyboard(c.keyboard);
        EXPECT_EQ(popup->bottomConstraintToPopupView()->constant(), c.bottom) << c.keyboard;
        EXPECT_EQ(CGRectGetMaxY(popup->popupView()->frame()), height - c.bottom) << c.keyboard;
    }
    screen::render();
    UIKeyboardDriver::hideKeyboard();
    EXPECT_EQ(popup->bottomConstraintToPopupView()->constant(), TripNotesView::kRestingBottom);
}

TEST_F(TripNotesViewTest, TheBackdropClosesWithoutAReportAndCancelSaysSo) {
    auto popup = open(std::string("Client visit"));
    UITextInputDriver::typeText(popup->textView(), " changed");
    screen::tap(popup->textView());  // a tap on the panel keeps it open
    screen::settle();
    EXPECT_EQ(popup->superview(), window());
    // A point near the top of the window, outside the panel; the edited text is dropped without a
    // call to the delegate.
    UITouchDriver::tap(window(), CGPointMake(195, 60));
    screen::settle();
    EXPECT_EQ(popup->superview(), nullptr);
    EXPECT_TRUE(reports_->entered.empty());
    EXPECT_EQ(reports_->cancelled, 0);

    auto again = open(std::string("Client visit"));
    screen::tap(again->cancelButton());
    EXPECT_EQ(reports_->cancelled, 1);
    EXPECT_TRUE(reports_->entered.empty());
}

}  // namespace
