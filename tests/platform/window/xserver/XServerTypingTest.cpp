/*
 * Types into a text field with real key events from xdotool and checks the text and the clipboard.
 * Each xdotool call returns before the window has handled its events, so handleUntil() pumps them
 * until the field shows the expected state, and only then does the next step start.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "platform/ui/UIScreen.h"
#include "platform/ui/UITextField.h"
#include "tests/platform/window/xserver/XServerWindowTest.h"

namespace {

class XServerTypingTest : public XServerWindowTest {};

// Keys pressed on the server's keyboard move the caret, select with Shift and
// copy and paste through the server's clipboard (the X selection the window
// owns), as on a person's desktop.
TEST_F(XServerTypingTest, KeysThroughTheServerEditAtTheCaretAndUseItsClipboard) {
    auto field = std::make_shared<UITextField>(CGRectMake(20, 200, 300, 40));
    field->setBackgroundColor(UIColor::whiteColor());
    top()->view()->addSubview(field);
    show();
    ASSERT_TRUE(findWindow()) << "xdotool found no window";
    // xdotool types into whichever window has the focus, and only Xvfb is started here, with no
    // window manager to give it.
    ASSERT_TRUE(runProgram({"xdotool", "windowfocus", "--sync", windowId_}));

    const CGRect frame = field->convertRect(field->bounds(), nullptr);
    int width = 0;
    SDL_GetWindowSize(window_->sdlWindow(), &width, nullptr);
    // Window units per screen point, since xdotool takes window coordinates.
    const double scale = width / UIScreen::mainScreen().bounds().size.width;
    ASSERT_TRUE(runProgram({"xdotool", "mousemove", "--window", windowId_,
                            std::to_string(static_cast<int>(CGRectGetMidX(frame) * scale)),
                            std::to_string(static_cast<int>(CGRectGetMidY(frame) * scale)), "click", "1"}));
    ASSERT_TRUE(handleUntil([&] { return field->isFirstResponder(); })) << "the click did not reach the field";

    ASSERT_TRUE(runProgram({"xdotool", "type", "--delay", "20", "hello world"}));
    ASSERT_TRUE(handleUntil([&] { return field->text() == "hello world"; })) << field->text();
    // Copies "hello" and pastes it at the end: "hello worldhello". Five Lefts put the caret before
    // the pasted word; Delete takes its "h" and BackSpace the "d", leaving "hello worlello".
    ASSERT_TRUE(runProgram({"xdotool", "key", "--delay", "20", "Home", "shift+Right", "shift+Right", "shift+Right",
                            "shift+Right", "shift+Right", "ctrl+c", "End", "ctrl+v", "Left", "Left", "Left", "Left",
                            "Left", "Delete", "BackSpace"}));
    ASSERT_TRUE(handleUntil([&] { return field->text() == "hello worlello"; })) << field->text();
    // SDL hands over a copy that the caller must release with SDL_free.
    char* copied = SDL_GetClipboardText();
    EXPECT_STREQ(copied, "hello");
    SDL_free(copied);
    show();
    screenshot("edited");
}

}  // namespace
