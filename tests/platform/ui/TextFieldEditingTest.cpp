/*
 * Types, deletes and taps in a UITextField through the input and touch drivers, and checks the
 * text, the edits offered to the delegate and the order of its editing calls. A keystroke has to
 * pass the keyboard type and then the delegate before the text changes; a refusal shows on the
 * field's border for a short time. Ranges count UTF-16 units, while the drivers count whole
 * characters as keystrokes. The fixture puts the field at (20, 100) in a visible window, so taps
 * given in window coordinates add that origin to a point in the field.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/TextFieldClearButton.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UITextInputDriver.h"
#include "platform/ui/UITouchDriver.h"
#include "platform/ui/UIWindow.h"
#include "tests/support/TestEnvironment.h"

namespace {

// One change as the delegate sees it: the range to be replaced and the new text. Typing has a
// range of length 0, deleting an empty replacement.
struct Edit {
    NSRange range;
    std::string replacement;
    friend bool operator==(const Edit&, const Edit&) = default;
};

// Lets a failed comparison print the edit in readable form; it sits in the same namespace as Edit
// so that the test library finds it.
std::ostream& operator<<(std::ostream& out, const Edit& edit) {
    return out << edit.range << " \"" << edit.replacement << "\"";
}

// Records what the field asks and tells; `allow` decides each edit.
struct RecordingDelegate : UITextFieldDelegate {
    std::vector<Edit> edits;
    std::vector<std::string> calls;
    // While this is unset, each edit is accepted.
    std::function<bool(UITextField&, NSRange, const std::string&)> allow;
    bool mayBegin = true;
    bool mayEnd = true;

    bool textFieldShouldBeginEditing(const std::shared_ptr<UITextField>&) override {
        calls.push_back("shouldBegin");
        return mayBegin;
    }
    void textFieldDidBeginEditing(const std::shared_ptr<UITextField>&) override { calls.push_back("didBegin"); }
    bool textFieldShouldEndEditing(const std::shared_ptr<UITextField>&) override {
        calls.push_back("shouldEnd");
        return mayEnd;
    }
    void textFieldDidEndEditing(const std::shared_ptr<UITextField>&) override { calls.push_back("didEnd"); }
    bool shouldChangeCharactersInRange(const std::shared_ptr<UITextField>& field, NSRange range,
                                       const std::string& string) override {
        // Logged before the decision, so refused edits are listed too.
        edits.push_back({range, string});
        return allow ? allow(*field, range, string) : true;
    }
    bool textFieldShouldReturn(const std::shared_ptr<UITextField>&) override {
        calls.push_back("shouldReturn");
        // The answer is passed on to whoever pressed the key, which is why pressReturn yields
        // false below.
        return false;
    }
};

class TextFieldEditingTest : public DrivloTest {
protected:
    void SetUp() override {
        DrivloTest::SetUp();
        window = UIWindow::create(CGRectMake(0, 0, 390, 844));
        window->makeKeyAndVisible();
        field = std::make_shared<UITextField>(CGRectMake(20, 100, 300, 40));
        window->addSubview(field);
        delegate = std::make_shared<RecordingDelegate>();
        // The fixture keeps its own reference to the delegate, so tests can change its answers and
        // read its logs while the field is in use.
        field->setDelegate(delegate);
    }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UITextField> field;
    std::shared_ptr<RecordingDelegate> delegate;
};

}  // namespace

TEST_F(TextFieldEditingTest, APadTakesOnlyTheKeysItHasAndShowsEachRefusal) {
    struct Case {
        UIKeyboardType keyboard;
        const char* typed;
        const char* text;
    } cases[] = {
        {UIKeyboardTypeDecimalPad, "20ab1.9", "201.9"},
        {UIKeyboardTypeNumberPad, "2019.", "2019"},
        {UIKeyboardTypeDefault, "xyz.1", "xyz.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        field->setText("");
        field->setKeyboardType(c.keyboard);
        // No rule is set on the delegate here, so a dropped character was refused by the keyboard.
        // In the first case "a" and "b" are dropped and "1.9" still goes in after them.
        UITextInputDriver::typeText(field, c.typed);
        EXPECT_EQ(field->text(), c.text);
        // A refusal is expected exactly when something was dropped. In the first case it still
        // shows although accepted keys followed it.
        EXPECT_EQ(field->showsRefusal(), std::string(c.typed) != c.text);
        RunLoop::main().advance(1);
        EXPECT_FALSE(field->showsRefusal()) << "the refusal shows for a moment only";
    }
}

TEST_F(TextFieldEditingTest, ARefusalByTheDelegateShowsAndTheOutlineComesBack) {
    // Refuses every edit that would make the text longer than three characters.
    delegate->allow = [](UITextField& edited, NSRange range, const std::string& string) {
        // The size counts bytes, which equals UTF-16 units for the plain digits typed here. The
        // third digit gives 2 - 0 + 1 = 3 and passes; a fourth gives 4 and is refused.
        return edited.length() - range.length + string.size() <= 3;
    };
    const auto outline = UIColor::colorWithRed(0, 0, 1, 1);
    field->layer()->setBorderWidth(1);
    field->layer()->setBorderColor(outline);
    EXPECT_EQ(UITextInputDriver::typeText(field, "123"), 3u);
    EXPECT_FALSE(field->showsRefusal()) << "accepted keys show nothing";

    EXPECT_EQ(UITextInputDriver::typeText(field, "4"), 0u);
    EXPECT_TRUE(field->showsRefusal());
    // The refusal borrows the layer's border, widening it from 1 to 1.5, so the field has to
    // remember the caller's own outline.
    EXPECT_EQ(field->layer()->borderWidth(), 1.5);
    RunLoop::main().advance(0.4);
    UITextInputDriver::typeText(field, "5");  // a second refusal keeps the outline for its own moment
    // Now 0.8 after the first refusal but 0.4 after the second. Still showing means that the
    // second one started its own period.
    RunLoop::main().advance(0.4);
    EXPECT_TRUE(field->showsRefusal());
    RunLoop::main().advance(0.3);
    EXPECT_FALSE(field->showsRefusal());
    // Width and colour must be those set before the first refusal. Saving them again at the second
    // one would have kept 1.5 as the outline.
    EXPECT_EQ(field->layer()->borderWidth(), 1);
    EXPECT_EQ(field->layer()->borderColor(), outline);
    EXPECT_EQ(field->text(), "123");
}

TEST_F(TextFieldEditingTest, SideViewsSitAtTheEdgesAndShowByTheirMode) {
    auto lock = std::make_shared<UIView>(CGRectMake(0, 0, 30, 20));
    auto eye = std::make_shared<UIButton>(CGRectMake(0, 0, 24, 24));
    field->setLeftView(lock);
    field->setLeftViewMode(UITextFieldViewModeAlways);
    field->setRightView(eye);
    field->setRightViewMode(UITextFieldViewModeWhileEditing);

    EXPECT_EQ(lock->superview(), field);
    // Each view keeps its size and is centred vertically: (40 - 20) / 2 = 10 for the lock, (40 -
    // 24) / 2 = 8 for the eye, which starts at 300 - 24 = 276.
    EXPECT_EQ(lock->frame(), CGRectMake(0, 10, 30, 20));
    EXPECT_EQ(eye->frame(), CGRectMake(276, 8, 24, 24));
    EXPECT_FALSE(lock->isHidden());
    EXPECT_TRUE(eye->isHidden()) << "shown only while editing";

    ASSERT_TRUE(UITextInputDriver::beginEditing(field));
    EXPECT_FALSE(eye->isHidden());
    // x = 288 in the field is the middle of the eye, which covers 276 to 300.
    EXPECT_EQ(window->hitTest(CGPointMake(20 + 288, 100 + 20)), eye) << "a tap on the eye reaches it";
    field->resignFirstResponder();
    EXPECT_TRUE(eye->isHidden());

    field->setFrame(CGRectMake(20, 100, 200, 60));
    field->layoutIfNeeded();
    // The new size gives 200 - 24 = 176 across and (60 - 24) / 2 = 18 down.
    EXPECT_EQ(eye->frame().origin, CGPointMake(176, 18)) << "the edges follow the field's size";

    auto other = std::make_shared<UIView>(CGRectMake(0, 0, 10, 10));
    field->setLeftView(other);
    EXPECT_EQ(lock->superview(), nullptr) << "a replaced side view leaves the field";
}

TEST_F(TextFieldEditingTest, ATapOnTheClearButtonEmptiesTheFieldWhileItShows) {
    auto eye = std::make_shared<UIButton>(CGRectMake(0, 0, 24, 24));
    field->setRightView(eye);
    field->setRightViewMode(UITextFieldViewModeWhileEditing);
    field->setClearButtonMode(UITextFieldViewModeWhileEditing);
    field->setText("1200.5");
    int changes = 0;
    // Added after the first setText, so the counter starts with the taps.
    field->addTarget(UIControlEventEditingChanged, [&changes](const auto&) { ++changes; });
    // Left of the eye, which keeps its own room at the right edge.
    const CGPoint button = CGPointMake(20 + 300 - 24 - 14, 100 + 20);

    // There is text, but the mode is "while editing" and editing has not begun, so the button has
    // no room.
    EXPECT_EQ(TextFieldClearButton::room(*field), CGRectZero) << "not shown before editing";
    UITouchDriver::tap(window, button);
    EXPECT_EQ(field->text(), "1200.5") << "nothing to clear yet";
    ASSERT_TRUE(UITextInputDriver::beginEditing(field));

    // The room is 28 wide and ends where the eye begins, at 276. The tap point lies at 262 in the
    // field, the middle of 248 to 276.
    EXPECT_EQ(TextFieldClearButton::room(*field), CGRectMake(248, 0, 28, 40));
    UITouchDriver::tap(window, CGPointMake(20 + 100, 100 + 20));
    EXPECT_EQ(field->text(), "1200.5") << "a tap on the text leaves it";
    UITouchDriver::tap(window, button);
    EXPECT_EQ(field->text(), "");
    // Clearing by tap reports one editing change, as typing does.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(TextFieldClearButton::room(*field), CGRectZero) << "no button over an empty field";

    // Overrides only the question about clearing and takes the base class's answers for the rest.
    struct Keeper : UITextFieldDelegate {
        bool textFieldShouldClear(const std::shared_ptr<UITextField>&) override { return false; }
    };
    auto keeper = std::make_shared<Keeper>();
    field->setDelegate(keeper);
    // Nothing has ended the editing, so with text back in the field it is the delegate's answer
    // that decides what the tap does.
    field->setText("42");
    UITouchDriver::tap(window, button);
    EXPECT_EQ(field->text(), "42") << "the delegate may refuse";
}

// "é" is one UTF-16 unit, the emoji two: every later range counts them so.
TEST_F(TextFieldEditingTest, TypingReportsUTF16Ranges) {
    // Four keystrokes but five units: "b" goes in at 4 because the emoji takes up 2 and 3.
    EXPECT_EQ(UITextInputDriver::typeText(field, "aé😀b"), 4u);
    EXPECT_EQ(field->text(), "aé😀b");
    EXPECT_EQ(field->length(), 5u);
    EXPECT_EQ(delegate->edits, (std::vector<Edit>{{{0, 0}, "a"}, {{1, 0}, "é"}, {{2, 0}, "😀"}, {{4, 0}, "b"}}));

    delegate->edits.clear();
    // The delete key removes whole characters: the emoji's two units at once.
    EXPECT_TRUE(UITextInputDriver::deleteBackward(field));
    EXPECT_TRUE(UITextInputDriver::deleteBackward(field));
    EXPECT_TRUE(UITextInputDriver::deleteBackward(field));
    EXPECT_EQ(delegate->edits, (std::vector<Edit>{{{4, 1}, ""}, {{2, 2}, ""}, {{1, 1}, ""}}));
    EXPECT_EQ(field->text(), "a");
}

TEST_F(TextFieldEditingTest, CombinedCharactersAndFlagsAreOneKeystroke) {
    // "e" + combining acute, and a flag made of two regional indicators (four units).
    EXPECT_EQ(UITextInputDriver::typeText(field, "e\u0301🇫🇷"), 2u);
    // The accented letter is stored as two units, so the flag starts at 2. Deleting it takes its
    // four units in a single edit.
    EXPECT_EQ(delegate->edits, (std::vector<Edit>{{{0, 0}, "e\u0301"}, {{2, 0}, "🇫🇷"}}));
    EXPECT_TRUE(UITextInputDriver::deleteBackward(field));
    EXPECT_EQ(delegate->edits.back(), (Edit{{2, 4}, ""}));
    EXPECT_EQ(field->text(), "e\u0301");
}

TEST_F(TextFieldEditingTest, ReplaceRangeWidensACutSurrogatePairAndRejectsRangesOutside) {
    field->setText("a😀b");
    // {2, 1} is the emoji's second half: the edit takes the whole emoji.
    EXPECT_TRUE(UITextInputDriver::replaceRange(field, NSMakeRange(2, 1), "X"));
    // The delegate is offered the widened range, so it sees the same units that are really
    // replaced.
    EXPECT_EQ(delegate->edits.back(), (Edit{{1, 2}, "X"}));
    EXPECT_EQ(field->text(), "aXb");

    // Remembered to show that a range outside the text is rejected before the delegate is asked.
    std::size_t asked = delegate->edits.size();
    // "aXb" has three units. {2, 5} would end at 7, and {4, 0} starts past the end even though it
    // is empty.
    EXPECT_THROW(UITextInputDriver::replaceRange(field, NSMakeRange(2, 5), "Y"), std::out_of_range);
    EXPECT_THROW(UITextInputDriver::replaceRange(field, NSMakeRange(4, 0), "Y"), std::out_of_range);
    EXPECT_EQ(field->text(), "aXb");
    EXPECT_EQ(delegate->edits.size(), asked);
    // Location 3 equals the length, which is still a valid place to insert.
    EXPECT_TRUE(UITextInputDriver::replaceRange(field, NSMakeRange(3, 0), "é"));
    EXPECT_EQ(field->text(), "aXbé");
}

TEST_F(TextFieldEditingTest, RefusedEditsLeaveTheTextAndSendNoChange) {
    int changes = 0;
    field->addTarget(UIControlEventEditingChanged, [&](const auto&) { ++changes; });
    delegate->allow = [](UITextField&, NSRange, const std::string& s) {
        return s.find_first_of("0123456789") == std::string::npos;
    };
    // The digits are refused one by one and typing goes on after each, so four edits are asked
    // about, two go in, and only those two send a change.
    EXPECT_EQ(UITextInputDriver::typeText(field, "a1b2"), 2u);
    EXPECT_EQ(field->text(), "ab");
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(delegate->edits.size(), 4u);
}

// A delegate may change the text itself and refuse the edit (here a space at
// the end becomes a no-break space).
TEST_F(TextFieldEditingTest, DelegateThatRewritesTheTextKeepsItsRewrite) {
    delegate->allow = [](UITextField& f, NSRange range, const std::string& s) {
        if (range.location != f.length() || s != " ") return true;
        // Setting the text from inside the question raises no question of its own: the log goes
        // straight from the space at index 2 to "c" at index 3.
        f.setText(f.text() + "\u00A0");
        return false;
    };
    UITextInputDriver::typeText(field, "ab c");
    EXPECT_EQ(field->text(), "ab\u00A0c");
    // The no-break space is one UTF-16 unit, so "c" is offered at 3, after the rewritten text.
    EXPECT_EQ(delegate->edits[3], (Edit{{3, 0}, "c"}));
}

TEST_F(TextFieldEditingTest, EditingFollowsTheFirstResponder) {
    std::vector<std::string> events;
    field->addTarget(UIControlEventEditingDidBegin, [&](const auto&) { events.push_back("begin"); });
    field->addTarget(UIControlEventEditingDidEnd, [&](const auto&) { events.push_back("end"); });

    delegate->mayBegin = false;
    // Typing starts editing first. With that refused no key is delivered, so the delegate is not
    // asked about an edit.
    EXPECT_EQ(UITextInputDriver::typeText(field, "x"), 0u);
    EXPECT_TRUE(delegate->edits.empty());
    EXPECT_FALSE(field->isFirstResponder());

    delegate->mayBegin = true;
    EXPECT_TRUE(UITextInputDriver::beginEditing(field));
    EXPECT_TRUE(field->isEditing());

    // Another field taking over must first get this one to resign.
    auto other = std::make_shared<UITextField>(CGRectMake(20, 200, 300, 40));
    window->addSubview(other);
    delegate->mayEnd = false;
    // The other field fails because this one may not end; the refused attempt leaves the first
    // responder as it was.
    EXPECT_FALSE(other->becomeFirstResponder());
    EXPECT_TRUE(field->isFirstResponder());
    delegate->mayEnd = true;
    EXPECT_TRUE(other->becomeFirstResponder());
    EXPECT_FALSE(field->isEditing());

    // The first "shouldBegin" is the refused start and the first "shouldEnd" the refused handover,
    // so neither has a matching "did" call.
    EXPECT_EQ(delegate->calls,
              (std::vector<std::string>{"shouldBegin", "shouldBegin", "didBegin", "shouldEnd", "shouldEnd", "didEnd"}));
    EXPECT_EQ(events, (std::vector<std::string>{"begin", "end"}));

    // A field leaving the window stops editing without being asked.
    delegate->calls.clear();
    field->becomeFirstResponder();
    delegate->mayEnd = false;
    field->removeFromSuperview();
    EXPECT_FALSE(field->isFirstResponder());
    // There is no "shouldEnd", so the refusal set above has no say once the field leaves the
    // window; "didEnd" still arrives.
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"shouldBegin", "didBegin", "didEnd"}));
}

TEST_F(TextFieldEditingTest, CodeChangesAskNobodyAndReturnAsksTheDelegate) {
    field->setText("preset");
    EXPECT_TRUE(delegate->edits.empty());
    EXPECT_FALSE(UITextInputDriver::pressReturn(field));
    EXPECT_EQ(delegate->calls.back(), "shouldReturn");

    field->setEnabled(false);
    // Ends any editing still under way, so the next check is about a fresh start on a disabled
    // field.
    field->resignFirstResponder();
    EXPECT_FALSE(UITextInputDriver::beginEditing(field));
}
