#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/ui/TextMeasuring.h"
#include "platform/ui/UISearchBar.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UITextView.h"
#include "platform/ui/UTF16Text.h"
#include "tests/app/walker/WindowApp.h"
#include "tests/support/ScreenKit.h"
#include "trips/notes/TripNotesView.h"
#include "trips/places/OriginDestinationView.h"

namespace {

// A person typing into the application's own fields with a desktop keyboard
// and mouse: mending a typo where it is, not by deleting back from the end.
class TypingWalkTest : public WindowApp {
protected:
    // The front-most field showing `words` (its text, else its placeholder).
    std::shared_ptr<UITextField> fieldShowing(const std::string& words) {
        return std::dynamic_pointer_cast<UITextField>(walker_->shown([&](const UIView& view) {
            auto field = dynamic_cast<const UITextField*>(&view);
            return field && (field->text().empty() ? field->placeholder() : field->text()) == words;
        }));
    }
    // Where the caret before UTF-16 unit `index` of the field's text stands on the screen.
    static CGPoint before(const std::shared_ptr<UITextField>& field, std::size_t index) {
        const std::string lead = UTF16Text::substring(field->text(), NSRange{0, index});
        const CGFloat x = field->editedLineX() + TextMeasuring::sizeOfText(lead, field->font(), 0, 1).width;
        return field->convertPoint(CGPointMake(x, CGRectGetMidY(field->bounds())), nullptr);
    }
    void repeat(int times, SDL_Keycode key, Uint16 modifiers = KMOD_NONE) {
        for (int i = 0; i < times; ++i) walker_->press(key, modifiers);
    }
};

TEST_F(TypingWalkTest, ATypoInTheHistorySearchIsMendedWhereItIs) {
    clickTab(1);
    auto search = fieldShowing("Search");
    ASSERT_NE(search, nullptr) << "the history list has its search bar";
    walker_->click(search);
    ASSERT_TRUE(search->isFirstResponder());
    walker_->type("Clinet");
    EXPECT_EQ(walker_->shown("Client visit"), nullptr) << "nothing matches the typo";
    repeat(3, SDLK_LEFT);
    walker_->press(SDLK_DELETE);
    walker_->press(SDLK_RIGHT);
    walker_->type("n");
    EXPECT_EQ(search->text(), "Client");
    EXPECT_NE(walker_->shown("Client visit"), nullptr) << "the mended search finds the trip";
    EXPECT_EQ(walker_->shown("Bank"), nullptr);
    screen::render("mended");
}

// A click puts the caret between two letters, a drag selects a word, and
// Ctrl+X and Ctrl+V move it; the merchant is saved under the mended name.
TEST_F(TypingWalkTest, AMerchantsNameIsMendedWithClicksADragAndTheClipboard) {
    clickTab(4);
    walker_->click(walker_->shown("Mileage Settings"));
    walker_->click(walker_->shown("Merchants"));
    walker_->click(walker_->shown("Add a Merchant"));
    auto name = fieldShowing("Name");
    ASSERT_NE(name, nullptr) << "the merchant editor asks for a name";
    walker_->click(name);
    ASSERT_TRUE(name->isFirstResponder());
    walker_->type("Acme Suplies");
    walker_->click(before(name, 7));
    walker_->type("p");
    EXPECT_EQ(name->text(), "Acme Supplies");
    screen::render("caret");

    walker_->drag(before(name, 0), before(name, 5), WindowWalker::Pace::Slow);
    EXPECT_EQ(name->selectedRange(), NSMakeRange(0, 5)) << "the drag selected \"Acme \"";
    screen::render("selected");
    walker_->press(SDLK_x, KMOD_LCTRL);
    walker_->press(SDLK_END);
    walker_->type(" ");
    walker_->press(SDLK_v, KMOD_LCTRL);
    walker_->press(SDLK_BACKSPACE);
    EXPECT_EQ(name->text(), "Supplies Acme");
    walker_->click(walker_->shown("Done"));
    EXPECT_NE(walker_->shown("Supplies Acme"), nullptr) << "the list shows the merchant under its mended name";
}

// In the Notes popup the line being typed stays in view however long the
// note grows, and the caret's line comes back into view as the arrows move it.
TEST_F(TypingWalkTest, TheNotesLineBeingTypedScrollsIntoView) {
    walker_->click(walker_->shown("Notes"));
    auto notes = std::dynamic_pointer_cast<UITextView>(
        walker_->shown([](const UIView& view) { return dynamic_cast<const UITextView*>(&view) != nullptr; }));
    ASSERT_NE(notes, nullptr) << "the Notes popup shows its text";
    ASSERT_TRUE(notes->isFirstResponder()) << "the popup opens ready for typing";
    auto caretShows = [&] {
        const CGRect caret = notes->caretRectForIndex(notes->selectedRange().location);
        const CGRect seen = notes->bounds();
        return caret.origin.y >= seen.origin.y - 0.5 && CGRectGetMaxY(caret) <= CGRectGetMaxY(seen) + 0.5;
    };
    for (int line = 1; line <= 12; ++line) {
        walker_->type("Parked at the back, line " + std::to_string(line));
        EXPECT_TRUE(caretShows()) << "typing line " << line;
        if (line < 12) walker_->press(SDLK_RETURN);
    }
    EXPECT_GT(notes->contentOffset().y, 0) << "the note is longer than the box";
    screen::render("typing");
    repeat(11, SDLK_UP);
    EXPECT_TRUE(caretShows()) << "back on the first line";
    EXPECT_EQ(notes->contentOffset().y, 0);
    walker_->type("! ");
    EXPECT_EQ(notes->text().substr(0, 4), "Park") << "Up ends on the first line";
}

// The origin and destination are address boxes of several lines: Tab goes
// from the origin's to the destination's and Shift+Tab back, so what is
// typed after a Tab lands in the next box.
TEST_F(TypingWalkTest, TabMovesBetweenTheOriginAndDestinationBoxes) {
    click(newTripButton(), "the add-trip button");
    click("Address");
    auto popup = std::dynamic_pointer_cast<OriginDestinationView>(
        walker_->shown([](const UIView& view) { return dynamic_cast<const OriginDestinationView*>(&view); }));
    ASSERT_NE(popup, nullptr) << "the origin and destination popup opened";
    auto origin = popup->outlets().originTextView.lock();
    auto destination = popup->outlets().destTextView.lock();
    ASSERT_NE(origin, nullptr);
    ASSERT_NE(destination, nullptr);
    walker_->click(origin);
    walker_->type("Springfield, Illinois");
    walker_->press(SDLK_TAB);
    EXPECT_TRUE(destination->isFirstResponder()) << "Tab moved to the destination";
    walker_->type("Decatur, Illinois");
    EXPECT_EQ(origin->text(), "Springfield, Illinois") << "nothing typed after Tab went into the origin";
    EXPECT_EQ(destination->text(), "Decatur, Illinois");
    walker_->press(SDLK_TAB, KMOD_LSHIFT);
    EXPECT_TRUE(origin->isFirstResponder()) << "Shift+Tab moved back to the origin";
    screen::render("back-in-origin");
}

// The amount field's currency sign and the blank after it stay, whatever the
// keys do around them; the digits after them come and go.
TEST_F(TypingWalkTest, TheAmountsCurrencySignStaysUnderBackspaceAndDelete) {
    walker_->click(walker_->shown("+ Expense"));
    auto amount = std::dynamic_pointer_cast<UITextField>(walker_->shown([](const UIView& view) {
        auto field = dynamic_cast<const UITextField*>(&view);
        return field && field->keyboardType() == UIKeyboardTypeDecimalPad;
    }));
    ASSERT_NE(amount, nullptr) << "the expense editor asks for the amount";
    walker_->click(amount);
    ASSERT_TRUE(amount->isFirstResponder());
    EXPECT_EQ(amount->text(), "$ ") << "editing starts after the sign";
    walker_->type("12");
    repeat(5, SDLK_BACKSPACE);
    EXPECT_EQ(amount->text(), "$ ") << "Backspace stops at the sign";
    walker_->press(SDLK_HOME);
    repeat(2, SDLK_DELETE);
    walker_->press(SDLK_RIGHT);
    walker_->press(SDLK_DELETE);
    walker_->press(SDLK_BACKSPACE);
    EXPECT_EQ(amount->text(), "$ ") << "nor does Delete take the sign or its blank";
    walker_->press(SDLK_END);
    walker_->type("7.5");
    walker_->press(SDLK_HOME);
    walker_->press(SDLK_END, KMOD_LSHIFT);
    walker_->press(SDLK_BACKSPACE);
    EXPECT_EQ(amount->text(), "$ 7.5") << "a selection holding the sign is not deleted";
    screen::render("amount");
}

}  // namespace
