#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "platform/graphics/UIImage.h"
#include "platform/graphics/ViewRenderer.h"
#include "platform/graphics/UIFont.h"
#include "platform/ui/TextMeasuring.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UITextFieldDelegate.h"
#include "platform/ui/UITextView.h"
#include "platform/ui/UITextViewDelegate.h"
#include "platform/ui/UTF16Text.h"
#include "tests/platform/window/WindowEvents.h"
#include "tests/support/ScreenKit.h"

namespace {

struct Edit {
    NSRange range;
    std::string replacement;
    friend bool operator==(const Edit&, const Edit&) = default;
};

std::ostream& operator<<(std::ostream& out, const Edit& edit) {
    return out << edit.range << " \"" << edit.replacement << "\"";
}

// Records every edit the field asks about; `refuse` turns one down.
struct EditRecorder : UITextFieldDelegate, UITextViewDelegate {
    std::vector<Edit> edits;
    std::function<bool(const std::string& text, NSRange, const std::string&)> refuse;
    bool shouldChangeCharactersInRange(const std::shared_ptr<UITextField>& field, NSRange range,
                                       const std::string& string) override {
        edits.push_back({range, string});
        return !refuse || !refuse(field->text(), range, string);
    }
    bool shouldChangeTextInRange(const std::shared_ptr<UITextView>&, NSRange range, const std::string& text) override {
        edits.push_back({range, text});
        return true;
    }
};

class TextEditingKeysTest : public ScreenWindowTest {
protected:
    void SetUp() override {
        ScreenWindowTest::SetUp();
        field_ = std::make_shared<UITextField>(CGRectMake(20, 200, 300, 40));
        field_->setDelegate(recorder_);
        top()->view()->addSubview(field_);
        click(field_);
        ASSERT_TRUE(field_->isFirstResponder());
    }

    // Where the caret before UTF-16 unit `index` of the field's text stands
    // on the screen (a left-aligned line starts at the field's left edge).
    CGPoint before(std::size_t index) const {
        const CGRect frame = onScreen(field_);
        const std::string lead = UTF16Text::substring(field_->text(), NSRange{0, index});
        return CGPointMake(frame.origin.x + TextMeasuring::sizeOfText(lead, field_->font(), 0, 1).width,
                           CGRectGetMidY(frame));
    }

public:
    // What a person does at the keyboard and with the mouse, as the window gets it.
    void type(const std::string& typed) { text(typed.c_str()); }
    void press(SDL_Keycode code, Uint16 modifiers = KMOD_NONE) { key(code, modifiers); }
    // A click (or a drag, ending elsewhere) on the places before those units of the text.
    void clickBefore(std::size_t index) { drag(before(index), before(index)); }
    void dragBetween(std::size_t from, std::size_t to) { drag(before(from), before(to)); }

protected:
    std::shared_ptr<UITextField> field_;
    std::shared_ptr<EditRecorder> recorder_ = std::make_shared<EditRecorder>();
};

using Step = std::function<void(TextEditingKeysTest&)>;

Step typed(std::string text) {
    return [text](TextEditingKeysTest& test) { test.type(text); };
}
Step pressed(SDL_Keycode key, Uint16 modifiers = KMOD_NONE) {
    return [key, modifiers](TextEditingKeysTest& test) { test.press(key, modifiers); };
}
Step clickedBefore(std::size_t index) {
    return [index](TextEditingKeysTest& test) { test.clickBefore(index); };
}
Step draggedBetween(std::size_t from, std::size_t to) {
    return [from, to](TextEditingKeysTest& test) { test.dragBetween(from, to); };
}

struct Case {
    const char* what;
    std::vector<Step> steps;
    std::string text;
    NSRange selected;
};

// The caret goes where the arrows, Home, End and a click put it; Delete
// takes the character after it; Shift and a drag select, and typing replaces
// what is selected.
TEST_F(TextEditingKeysTest, KeysAndClicksMoveTheCaretAndSelect) {
    const Uint16 shift = KMOD_LSHIFT;
    const std::string emoji = "\xF0\x9F\x98\x80";     // two UTF-16 units
    const std::string accented = "e\xCC\x81";         // e and a combining acute: one character
    const Case cases[] = {
        {"the arrows, Home and a click",
         {typed("abc"), pressed(SDLK_LEFT), typed("X"), pressed(SDLK_HOME), typed("Y"), clickedBefore(0), typed("Z")},
         "ZYabXc",
         {1, 0}},
        {"Right and End",
         {typed("abc"), pressed(SDLK_HOME), pressed(SDLK_RIGHT), typed("X"), pressed(SDLK_END), typed("Y")},
         "aXbcY",
         {5, 0}},
        {"a click between characters", {typed("abcd"), clickedBefore(2), typed("-")}, "ab-cd", {3, 0}},
        {"Delete takes the next character, nothing at the end",
         {typed("abc"), pressed(SDLK_HOME), pressed(SDLK_DELETE), pressed(SDLK_END), pressed(SDLK_DELETE)},
         "bc",
         {2, 0}},
        {"Backspace takes the character before the caret",
         {typed("abc"), pressed(SDLK_LEFT), pressed(SDLK_BACKSPACE)},
         "ac",
         {1, 0}},
        {"Shift and the arrows select; typing replaces the selection",
         {typed("abcdef"), pressed(SDLK_HOME), pressed(SDLK_RIGHT, shift), pressed(SDLK_RIGHT, shift), typed("X")},
         "Xcdef",
         {1, 0}},
        {"Shift and Home select back to the start",
         {typed("abcdef"), pressed(SDLK_LEFT), pressed(SDLK_HOME, shift)},
         "abcdef",
         {0, 5}},
        {"Left puts the caret at a selection's start",
         {typed("abcdef"), pressed(SDLK_LEFT, shift), pressed(SDLK_LEFT, shift), pressed(SDLK_LEFT), typed("X")},
         "abcdXef",
         {5, 0}},
        {"Delete takes a selection",
         {typed("abcdef"), pressed(SDLK_HOME), pressed(SDLK_END, shift), pressed(SDLK_LEFT, shift),
          pressed(SDLK_DELETE)},
         "f",
         {0, 0}},
        {"a drag selects what it passes", {typed("abcdef"), draggedBetween(1, 4)}, "abcdef", {1, 3}},
        {"a drag to the left selects too", {typed("abcdef"), draggedBetween(5, 2), typed("X")}, "abXf", {3, 0}},
        {"Ctrl+A selects everything", {typed("abc"), pressed(SDLK_a, KMOD_LCTRL), typed("Q")}, "Q", {1, 0}},
        {"the caret steps over a character of two units",
         {typed("a" + emoji + "b"), pressed(SDLK_LEFT), pressed(SDLK_LEFT), typed("X")},
         "aX" + emoji + "b",
         {2, 0}},
        {"and over a letter with its accent",
         {typed("a" + accented + "b"), pressed(SDLK_LEFT), pressed(SDLK_LEFT), pressed(SDLK_DELETE)},
         "ab",
         {1, 0}},
        {"Backspace takes a whole emoji",
         {typed(emoji + "x"), pressed(SDLK_LEFT), pressed(SDLK_BACKSPACE)},
         "x",
         {0, 0}},
    };
    for (const auto& c : cases) {
        field_->setText("");
        recorder_->edits.clear();
        for (const auto& step : c.steps) step(*this);
        EXPECT_EQ(field_->text(), c.text) << c.what;
        EXPECT_EQ(field_->selectedRange(), c.selected) << c.what;
    }
}

// The delegate hears each edit at the caret, so its rules apply there.
TEST_F(TextEditingKeysTest, TheDelegateSeesEachEditAtTheCaret) {
    text("abc");
    key(SDLK_LEFT);
    text("X");
    key(SDLK_HOME);
    text("Y");
    clickBefore(0);
    text("Z");
    key(SDLK_END);
    key(SDLK_LEFT, KMOD_LSHIFT);
    key(SDLK_LEFT, KMOD_LSHIFT);
    key(SDLK_BACKSPACE);
    key(SDLK_HOME);
    key(SDLK_DELETE);
    const std::vector<Edit> expected = {{{0, 0}, "a"}, {{1, 0}, "b"}, {{2, 0}, "c"}, {{2, 0}, "X"}, {{0, 0}, "Y"},
                                        {{0, 0}, "Z"}, {{4, 2}, ""},  {{0, 1}, ""}};
    EXPECT_EQ(recorder_->edits, expected);
    EXPECT_EQ(field_->text(), "Yab");

    // A refused edit leaves text and caret as they were.
    recorder_->refuse = [](const std::string&, NSRange range, const std::string&) { return range.location == 1; };
    key(SDLK_RIGHT);
    text("Q");
    EXPECT_EQ(field_->text(), "Yab");
    EXPECT_EQ(field_->selectedRange(), NSMakeRange(1, 0));
}

// Ctrl+C, Ctrl+X and Ctrl+V go through the desktop's clipboard; a paste is
// one edit over the selection, and a field's line takes no line break.
TEST_F(TextEditingKeysTest, CopyCutAndPasteUseTheDesktopsClipboard) {
    text("hello world");
    key(SDLK_HOME);
    for (int i = 0; i < 5; ++i) key(SDLK_RIGHT, KMOD_LSHIFT);
    key(SDLK_c, KMOD_LCTRL);
    char* copied = SDL_GetClipboardText();
    EXPECT_STREQ(copied, "hello");
    SDL_free(copied);
    key(SDLK_END);
    recorder_->edits.clear();
    key(SDLK_v, KMOD_LCTRL);
    EXPECT_EQ(field_->text(), "hello worldhello");
    EXPECT_EQ(recorder_->edits, (std::vector<Edit>{{{11, 0}, "hello"}}));

    key(SDLK_HOME);
    key(SDLK_END, KMOD_LSHIFT);
    key(SDLK_x, KMOD_LCTRL);
    EXPECT_EQ(field_->text(), "");
    copied = SDL_GetClipboardText();
    EXPECT_STREQ(copied, "hello worldhello");
    SDL_free(copied);

    SDL_SetClipboardText("two\nlines");
    key(SDLK_v, KMOD_LCTRL);
    EXPECT_EQ(field_->text(), "two lines");

    // Nothing is copied out of a password.
    field_->setSecureTextEntry(true);
    SDL_SetClipboardText("before");
    key(SDLK_a, KMOD_LCTRL);
    key(SDLK_c, KMOD_LCTRL);
    key(SDLK_x, KMOD_LCTRL);
    copied = SDL_GetClipboardText();
    EXPECT_STREQ(copied, "before");
    SDL_free(copied);
    EXPECT_EQ(field_->text(), "two lines");
}

// The columns of the view's picture (one pixel a point) holding a pixel
// `wanted` picks, between rows `top` and `bottom`: {first, last}, or {-1, -1}.
std::pair<int, int> columnsWith(const std::shared_ptr<UIView>& view, const std::function<bool(RGBA8)>& wanted,
                                int top = 0, int bottom = -1) {
    auto image = ViewRenderer::renderViewToImage(view, 1);
    std::pair<int, int> found{-1, -1};
    if (bottom < 0) bottom = image->pixelHeight();
    for (int x = 0; x < image->pixelWidth(); ++x)
        for (int y = top; y < bottom; ++y)
            if (wanted(image->pixelAt(x, y))) {
                if (found.first < 0) found.first = x;
                found.second = x;
                break;
            }
    return found;
}

bool caretRed(RGBA8 p) { return p.r > 200 && p.g < 60 && p.b < 60; }
// The red caret's colour, faint, over white: a selection's highlight.
bool highlight(RGBA8 p) { return p.r > 240 && p.g > 150 && p.g < 230 && std::abs(p.g - p.b) < 8; }

// The caret is drawn where the keys put it, a selection as a highlight over
// what it holds; a line wider than the field follows the caret both ways.
TEST_F(TextEditingKeysTest, TheCaretAndTheSelectionAreDrawnWhereTheKeysPutThem) {
    field_->setBackgroundColor(UIColor::whiteColor());
    field_->setTintColor(UIColor::colorWithRed(1, 0, 0, 1));
    const auto inField = [this](std::size_t index) { return static_cast<int>(before(index).x - onScreen(field_).origin.x); };
    text("abcdef");
    key(SDLK_LEFT);
    key(SDLK_LEFT);
    key(SDLK_LEFT);
    screen::render("caret");
    auto caret = columnsWith(field_, caretRed);
    EXPECT_NEAR(caret.first, inField(3), 1);
    EXPECT_LE(caret.second - caret.first, 2) << "one caret, two points wide";

    key(SDLK_LEFT, KMOD_LSHIFT);
    key(SDLK_LEFT, KMOD_LSHIFT);
    screen::render("selection");
    auto selected = columnsWith(field_, highlight);
    EXPECT_NEAR(selected.first, inField(1), 1);
    EXPECT_NEAR(selected.second, inField(3), 1);
    EXPECT_EQ(columnsWith(field_, caretRed).first, -1) << "no caret beside a selection";

    // Far wider than the field: the end shows while typing, the start after Home.
    field_->setText("");
    // (SDL carries at most 31 bytes of typed text in one event.)
    for (const char* part : {"The quick brown fox jumps ", "over the lazy dog and runs ", "on and on"}) text(part);
    screen::render("long-end");
    caret = columnsWith(field_, caretRed);
    EXPECT_GT(caret.first, 280) << "the caret at the end stands at the field's right edge";
    key(SDLK_HOME);
    screen::render("long-start");
    caret = columnsWith(field_, caretRed);
    EXPECT_LE(caret.first, 1) << "back at the start, the line's start shows again";
    key(SDLK_RIGHT);
    EXPECT_NEAR(columnsWith(field_, caretRed).first, inField(1), 1) << "and stays while the caret is in the room";
}

// In a text view the caret and a selection follow the wrapped lines: Down
// goes to the line below, a selection across a line's end covers both.
TEST_F(TextEditingKeysTest, ATextViewDrawsItsCaretAndSelectionOnTheirLines) {
    auto view = std::make_shared<UITextView>(CGRectMake(20, 300, 200, 120));
    view->setBackgroundColor(UIColor::whiteColor());
    view->setTintColor(UIColor::colorWithRed(1, 0, 0, 1));
    view->setFont(UIFont::systemFontOfSize(16));
    top()->view()->addSubview(view);
    drag(middleOf(view), middleOf(view));
    ASSERT_TRUE(view->isFirstResponder());
    text("one two three four five ");
    text("six seven eight");
    key(SDLK_HOME);
    const CGRect first = view->caretRectForIndex(0);
    const CGRect second = view->caretRectForIndex(view->selectedRange().location);
    ASSERT_GT(second.origin.y, first.origin.y) << "the text wraps: Home stays on the caret's line";
    key(SDLK_UP);
    EXPECT_EQ(view->selectedRange(), NSMakeRange(0, 0));
    key(SDLK_END);
    EXPECT_EQ(view->text().substr(0, view->selectedRange().location), "one two three four five")
        << "End stops before the space the line was broken at";
    key(SDLK_HOME);
    for (int i = 0; i < 4; ++i) key(SDLK_RIGHT);
    key(SDLK_DOWN, KMOD_LSHIFT);
    const NSRange selected = view->selectedRange();
    EXPECT_EQ(selected.location, 4u) << "from \"two\"";
    const CGRect caret = view->caretRectForIndex(NSMaxRange(selected));
    EXPECT_EQ(caret.origin.y, second.origin.y) << "to the line below";
    EXPECT_NEAR(caret.origin.x, view->caretRectForIndex(4).origin.x, 6) << "straight below where it was";
    screen::render("selection");
    const auto band = [&](const CGRect& at) {
        return columnsWith(view, highlight, static_cast<int>(at.origin.y) + 2, static_cast<int>(CGRectGetMaxY(at)) - 2);
    };
    const auto top = band(first);
    const auto below = band(second);
    EXPECT_GT(top.first, 30) << "the first line from \"two\"";
    EXPECT_GT(top.second, 150) << "to its end";
    EXPECT_LT(below.first, 10) << "the second line from its start";
    EXPECT_NEAR(below.second, caret.origin.x, 2) << "to the caret";
}

// Home and End keep to the caret's line between hard line breaks; Delete at
// a line's end joins the next line to it.
TEST_F(TextEditingKeysTest, HomeAndEndKeepToTheLineBetweenLineBreaks) {
    auto view = std::make_shared<UITextView>(CGRectMake(20, 300, 300, 120));
    auto recorder = std::make_shared<EditRecorder>();
    view->setDelegate(recorder);
    top()->view()->addSubview(view);
    drag(middleOf(view), middleOf(view));
    ASSERT_TRUE(view->isFirstResponder());
    text("first");
    key(SDLK_RETURN);
    text("second");
    key(SDLK_HOME);
    EXPECT_EQ(view->selectedRange(), NSMakeRange(6, 0));
    key(SDLK_UP);
    EXPECT_EQ(view->selectedRange(), NSMakeRange(0, 0));
    key(SDLK_END);
    EXPECT_EQ(view->selectedRange(), NSMakeRange(5, 0)) << "before the line break";
    key(SDLK_DOWN, KMOD_LSHIFT);
    key(SDLK_DOWN, KMOD_LSHIFT);
    EXPECT_EQ(view->selectedRange(), NSMakeRange(5, 7)) << "Down on the last line goes to its end";
    key(SDLK_LEFT);
    key(SDLK_DELETE);
    EXPECT_EQ(view->text(), "firstsecond");
    EXPECT_EQ(recorder->edits.back(), (Edit{{5, 1}, ""}));
}

}  // namespace
