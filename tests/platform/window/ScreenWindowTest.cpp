/*
 * Runs whole screens in a ScreenWindow, feeds it SDL events, and checks both the state of the
 * controls and the pixels the window shows. Input tests push events and look at focus, scroll
 * offsets or callback counts. Drawing tests read the renderer's pixels back and compare them with
 * known colours or with a separately rendered picture. Animation tests move the run loop's clock
 * by hand and use the result of drawIfNeeded to tell whether a frame was due. Events have to be
 * handled and posted blocks run before a draw is checked, or the frame shows the earlier state.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics/CGContext.h"
#include "platform/graphics/UIGraphicsImageRenderer.h"
#include "platform/graphics/UIImage.h"
#include "platform/graphics/ViewRenderer.h"
#include "platform/mail/MFMailComposeViewController.h"
#include "platform/mail/MailComposeDriver.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/CAAnimation.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/AlertSheetView.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UIPanGestureRecognizer.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UITextFieldDelegate.h"
#include "platform/ui/UIToolbar.h"
#include "platform/window/ScreenWindow.h"
#include "tests/platform/window/WindowEvents.h"
#include "store/screens/EmailBackupViewCtrl.h"
#include "tests/support/ScreenKit.h"
#include "tests/support/TestEnvironment.h"

namespace {

// Records what the keyboard asked and refuses digits.
class LettersOnly : public UITextFieldDelegate {
public:
    // The range is recorded before the decision, so refused input is in the list too. An empty
    // string holds no digit and is allowed.
    bool shouldChangeCharactersInRange(const std::shared_ptr<UITextField>&, NSRange range,
                                       const std::string& string) override {
        ranges.push_back(range);
        return string.find_first_of("0123456789") == std::string::npos;
    }
    bool textFieldShouldReturn(const std::shared_ptr<UITextField>&) override {
        ++returns;
        return true;
    }
    std::vector<NSRange> ranges;
    // Lets a test tell whether Return reached the field, since Return leaves no trace in the text.
    int returns = 0;
};

TEST_F(ScreenWindowTest, AClickOnTheBackupButtonMailsTheBackup) {
    MFMailComposeViewController::setCanSendMail(true);
    auto screen = std::make_shared<EmailBackupViewCtrl>();
    ScreenTest::push(screen);
    auto backup = screen::button(screen->view(), "Backup Now");
    ASSERT_NE(backup, nullptr);

    click(backup);
    auto composer = MailComposeDriver::presentedComposer();
    ASSERT_NE(composer, nullptr);
    // Answers the composer as cancelled, so that it is not left waiting; what the test checks is
    // that the click presented it.
    MailComposeDriver::finish(composer, MFMailComposeResultCancelled);
}

TEST_F(ScreenWindowTest, KeysGoToTheFieldBeingEditedThroughItsDelegate) {
    auto delegate = std::make_shared<LettersOnly>();
    auto field = std::make_shared<UITextField>();
    field->setFrame(CGRectMake(20, 200, 300, 40));
    field->setDelegate(delegate);
    top()->view()->addSubview(field);

    text("a");  // nobody is editing yet: the key goes nowhere
    EXPECT_EQ(field->text(), "");
    click(field);
    ASSERT_TRUE(field->isFirstResponder());
    text("\xF0\x9F\x98\x80");  // one emoji, two UTF-16 units
    text("b");
    text("7");  // refused by the delegate
    // The literal is split before the b because a hex escape takes in every hex digit that
    // follows: written together, \x80b would be read as one escape.
    EXPECT_EQ(field->text(), "\xF0\x9F\x98\x80" "b");
    ASSERT_GE(delegate->ranges.size(), 2u);
    // ranges[0] belongs to the emoji and ranges[1] to the b. Its location is 2 because positions
    // count UTF-16 units; counting bytes would give 4 and counting characters 1.
    EXPECT_EQ(delegate->ranges[1].location, 2u);
    key(SDLK_BACKSPACE);
    EXPECT_EQ(field->text(), "\xF0\x9F\x98\x80");
    key(SDLK_RETURN);
    EXPECT_EQ(delegate->returns, 1);
}

TEST_F(ScreenWindowTest, DragsAndTheWheelScrollTheScrollViewUnderThePointer) {
    auto scroll = std::make_shared<UIScrollView>();
    scroll->setFrame(CGRectMake(0, 150, 390, 400));
    scroll->setContentSize(CGSizeMake(390, 2000));
    top()->view()->addSubview(scroll);

    // The pointer goes up by 200 points and the content follows, so the offset grows from 0 to
    // 200.
    drag(CGPointMake(100, 500), CGPointMake(100, 300));
    EXPECT_EQ(scroll->contentOffset().y, 200);
    drag(CGPointMake(100, 300), CGPointMake(100, 305));  // within the slop: a tap, no scroll
    EXPECT_EQ(scroll->contentOffset().y, 200);

    wheel(CGPointMake(100, 300), -1);  // one notch towards the user: further down the content
    EXPECT_EQ(scroll->contentOffset().y, 200 + PointerTouchInterpreter::kWheelStep);
}

// The screen is drawn into the window in its own colours (a swapped channel
// order would turn red into blue).
TEST_F(ScreenWindowTest, TheScreenIsDrawnIntoTheWindow) {
    auto patch = std::make_shared<UIView>();
    patch->setFrame(CGRectMake(100, 300, 100, 100));
    patch->setBackgroundColor(UIColor::colorWithRed(1, 0, 0, 1));
    top()->view()->addSubview(patch);
    window_->draw();

    SDL_Renderer* renderer = SDL_GetRenderer(window_->sdlWindow());
    ASSERT_NE(renderer, nullptr);
    int width = 0;
    SDL_GetRendererOutputSize(renderer, &width, nullptr);
    // Taken from the renderer's real output width, since the window may have more or fewer pixels
    // than the screen has points.
    const double pixelsPerPoint = width / UIScreen::mainScreen().bounds().size.width;
    // (150, 350) is the centre of the patch, which spans 100 to 200 across and 300 to 400 down, so
    // rounding to a pixel cannot land on its edge.
    SDL_Rect at{static_cast<int>(150 * pixelsPerPoint), static_cast<int>(350 * pixelsPerPoint), 1, 1};
    Uint32 pixel = 0;
    ASSERT_EQ(SDL_RenderReadPixels(renderer, &at, SDL_PIXELFORMAT_ARGB8888, &pixel, 4), 0) << SDL_GetError();
    // Opaque red in ARGB order: alpha and red are full, green and blue are zero.
    EXPECT_EQ(pixel, 0xFFFF0000u);
}

TEST_F(ScreenWindowTest, ADragFollowsThePointerWhileItIsDown) {
    auto scroll = std::make_shared<UIScrollView>();
    scroll->setFrame(CGRectMake(0, 150, 390, 300));
    scroll->setContentSize(CGSizeMake(390, 2000));
    top()->view()->addSubview(scroll);
    auto panned = std::make_shared<UIView>();
    panned->setFrame(CGRectMake(0, 500, 390, 200));
    // Holds each call's state with its sideways travel, so the test can compare the whole sequence
    // and not just the end.
    std::vector<std::pair<UIGestureRecognizerState, CGFloat>> seen;
    panned->addGestureRecognizer(std::make_shared<UIPanGestureRecognizer>([&](const auto& r) {
        auto pan = std::static_pointer_cast<UIPanGestureRecognizer>(r);
        seen.emplace_back(pan->state(), pan->translationInView(nullptr).x);
    }));
    top()->view()->addSubview(panned);

    button(SDL_MOUSEBUTTONDOWN, CGPointMake(100, 400));
    motion(CGPointMake(100, 395));  // within the slop: nothing moves yet
    handle();
    EXPECT_EQ(scroll->contentOffset().y, 0);
    // The offset is measured from where the button went down, 400 - 350 = 50. The 5 points spent
    // within the slop are not lost.
    motion(CGPointMake(100, 350));
    handle();
    EXPECT_EQ(scroll->contentOffset().y, 50) << "the content follows while the button is down";
    motion(CGPointMake(100, 250));
    handle();
    EXPECT_EQ(scroll->contentOffset().y, 150);
    button(SDL_MOUSEBUTTONUP, CGPointMake(100, 250));
    handle();
    EXPECT_EQ(scroll->contentOffset().y, 150);

    button(SDL_MOUSEBUTTONDOWN, CGPointMake(100, 600));
    // One motion past the slop yields two calls: Began with a travel of 0, then Changed with 60.
    motion(CGPointMake(160, 600));
    handle();
    ASSERT_EQ(seen.size(), 2u) << "began and changed before the button is let go";
    // This motion and the release are handled in one go, and the motion must still be reported on
    // its own before the end: Changed with 120, then Ended with 120.
    motion(CGPointMake(220, 600));
    button(SDL_MOUSEBUTTONUP, CGPointMake(220, 600));
    handle();
    const std::vector<std::pair<UIGestureRecognizerState, CGFloat>> expected = {
        {UIGestureRecognizerStateBegan, 0},
        {UIGestureRecognizerStateChanged, 60},
        {UIGestureRecognizerStateChanged, 120},
        {UIGestureRecognizerStateEnded, 120}};
    EXPECT_EQ(seen, expected);
}

// A tap into a field is one touch: its touch actions run once and its
// delegate is asked once whether editing may begin (a refusing delegate may
// show a popup instead: it must not come twice).
TEST_F(ScreenWindowTest, AClickIntoAFieldBeginsEditingOnce) {
    struct Counting : UITextFieldDelegate {
        bool textFieldShouldBeginEditing(const std::shared_ptr<UITextField>&) override {
            ++asked;
            return allow;
        }
        void textFieldDidBeginEditing(const std::shared_ptr<UITextField>&) override { ++began; }
        bool allow = true;
        int asked = 0;
        int began = 0;
    };
    // The second round has the delegate refuse. It is still asked once and the touch action still
    // runs once, but editing does not begin.
    for (bool allow : {true, false}) {
        auto delegate = std::make_shared<Counting>();
        delegate->allow = allow;
        auto field = std::make_shared<UITextField>();
        field->setFrame(CGRectMake(20, 200, 300, 40));
        field->setDelegate(delegate);
        int touchesUp = 0;
        field->addTarget(UIControlEventTouchUpInside, [&](auto&&...) { ++touchesUp; });
        top()->view()->addSubview(field);

        click(field);
        EXPECT_EQ(delegate->asked, 1) << allow;
        EXPECT_EQ(delegate->began, allow ? 1 : 0) << allow;
        EXPECT_EQ(touchesUp, 1) << allow;
        EXPECT_EQ(field->isFirstResponder(), allow);
        // The next round puts a new field in the same place, so this one gives up editing and
        // leaves the view first.
        field->resignFirstResponder();
        field->removeFromSuperview();
    }
}

TEST_F(ScreenWindowTest, TheScreenIsDrawnAgainOnlyWhenSomethingMayHaveChangedIt) {
    // Takes in the events that opening the window caused, so they cannot account for a redraw
    // further down.
    EXPECT_TRUE(window_->handleEvents());  // the window's own events of being shown
    EXPECT_TRUE(window_->drawIfNeeded()) << "the first frame";
    EXPECT_FALSE(window_->drawIfNeeded()) << "nothing happened since";
    // The block does nothing, yet it calls for a frame: the window goes by whether a block ran,
    // not by what the block did.
    RunLoop::main().post([] {});
    RunLoop::main().runUntilIdle();
    EXPECT_TRUE(window_->drawIfNeeded()) << "the run loop ran a block";
    EXPECT_FALSE(window_->drawIfNeeded());

    // No button is down, so this motion is not part of a touch. The event is handled, but no frame
    // is due.
    motion(CGPointMake(100, 100));
    EXPECT_TRUE(window_->handleEvents());
    EXPECT_FALSE(window_->drawIfNeeded()) << "a pointer passing over changes nothing";
    // Zeroed first, so the fields that are not set below have defined values.
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    push(exposed);
    EXPECT_TRUE(window_->handleEvents());
    EXPECT_TRUE(window_->drawIfNeeded()) << "shown anew";
    button(SDL_MOUSEBUTTONDOWN, CGPointMake(100, 100));
    EXPECT_TRUE(window_->handleEvents());
    EXPECT_TRUE(window_->drawIfNeeded()) << "input";
}

// The window's pixels as the renderer shows them.
std::shared_ptr<UIImage> shownPixels(ScreenWindow& window) {
    SDL_Renderer* renderer = SDL_GetRenderer(window.sdlWindow());
    int width = 0;
    int height = 0;
    if (!renderer || SDL_GetRendererOutputSize(renderer, &width, &height) != 0) return nullptr;
    // The width is widened before the multiplication, so the product is not computed as an int.
    // Pixels lie row after row without padding, which is why the read below passes width * 4 as
    // its row length in bytes.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4) != 0) return nullptr;
    // A scale of 1 makes one point of the image one pixel of the window.
    return UIImage::imageWithPixels(width, height, 1, std::move(pixels));
}

// The largest difference, in one colour channel, between the two pictures'
// mean colours over any square of `side` pixels.
double largestSquareDifference(const UIImage& a, const UIImage& b, int side) {
    // Differences are summed with their sign, so shifts of an edge cancel within a square: one
    // pixel 100 brighter and its neighbour 100 darker add up to 0. A whole square 50 brighter
    // still gives 50.
    double largest = 0;
    const int width = std::min(a.pixelWidth(), b.pixelWidth());
    const int height = std::min(a.pixelHeight(), b.pixelHeight());
    // The squares do not overlap. A strip at the right or bottom that is narrower than a square is
    // left out, and if the pictures differ in size only their common area is compared.
    for (int top = 0; top + side <= height; top += side)
        for (int left = 0; left + side <= width; left += side)
            for (int shift : {0, 8, 16}) {
                long sum = 0;
                for (int y = top; y < top + side; ++y)
                    for (int x = left; x < left + side; ++x) {
                        // Each picture is indexed with its own width, because a row's length in
                        // memory belongs to that picture.
                        const auto at = static_cast<std::size_t>(y) * a.pixelWidth() + x;
                        const auto atB = static_cast<std::size_t>(y) * b.pixelWidth() + x;
                        sum += static_cast<int>((a.argb32()[at] >> shift) & 0xFF) -
                               static_cast<int>((b.argb32()[atB] >> shift) & 0xFF);
                    }
                // Dividing by the number of pixels turns the sum into a difference of means, in
                // steps of one channel from 0 to 255.
                largest = std::max(largest, std::abs(double(sum)) / (side * side));
            }
    return largest;
}

// The window draws the screen at its own pixel size (the display's scale),
// not at the phone's 3x for SDL to shrink: what it shows is the picture drawn
// at that scale, pixel for pixel, and that picture is the phone's 3x picture
// scaled (text, icons, hairlines and controls in the same places).
TEST_F(ScreenWindowTest, TheScreenIsDrawnAtTheWindowsOwnPixelSize) {
    MFMailComposeViewController::setCanSendMail(true);
    ScreenTest::push(std::make_shared<EmailBackupViewCtrl>());
    const CGSize points = UIScreen::mainScreen().bounds().size;
    for (int factor : {1, 2}) {
        SDL_SetWindowSize(window_->sdlWindow(), static_cast<int>(points.width) * factor,
                          static_cast<int>(points.height) * factor);
        // The new size arrives as an event, so the events are handled before the draw that depends
        // on it.
        EXPECT_TRUE(window_->handleEvents());
        window_->draw();
        EXPECT_EQ(window_->pixelsPerPoint(), factor);
        auto shown = shownPixels(*window_);
        auto picture = ViewRenderer::renderScreenToImage(factor);
        ASSERT_NE(shown, nullptr) << SDL_GetError();
        ASSERT_NE(picture, nullptr);
        ASSERT_EQ(shown->pixelWidth(), picture->pixelWidth()) << factor;
        ASSERT_EQ(shown->pixelHeight(), picture->pixelHeight()) << factor;
        // No tolerance here: both pictures are drawn at the same scale, so a single differing
        // pixel means that the window scaled or shifted what it drew.
        EXPECT_EQ(screen::differingPixels(*shown, *picture), 0) << "at " << factor << "x";
    }

    auto atTwo = ViewRenderer::renderScreenToImage(2);
    auto atThree = ViewRenderer::renderScreenToImage(3);
    ASSERT_NE(atThree, nullptr);
    // The phone's picture is drawn into the same area in points at scale 2, so the result has as
    // many pixels as atTwo and a square of 8 pixels covers the same four points in both.
    auto threeScaled = UIGraphicsImageRenderer(points, 2).imageWithActions(
        [&](CGContext& context) { context.drawImageInRect(*atThree, CGRectMake(0, 0, points.width, points.height)); });
    ASSERT_NE(threeScaled, nullptr);
    ASSERT_EQ(threeScaled->pixelWidth(), atTwo->pixelWidth());
    // Glyphs are shaped for each scale, so their edges differ pixel by pixel;
    // averaged over squares of four points they agree, where anything drawn
    // in another place, size or colour does not.
    EXPECT_LT(largestSquareDifference(*atTwo, *threeScaled, 8), 40);
}

// Input is answered in the turn that handles it: the frame showing a click's
// outcome is presented before the turn returns, without waiting for a tick.
TEST_F(ScreenWindowTest, AClickIsShownInTheTurnThatHandlesIt) {
    auto patch = std::make_shared<UIView>();
    patch->setFrame(CGRectMake(100, 300, 100, 100));
    patch->setBackgroundColor(UIColor::colorWithRed(0, 0, 1, 1));
    top()->view()->addSubview(patch);
    auto paint = std::make_shared<UIButton>();
    paint->setFrame(CGRectMake(100, 500, 100, 44));
    paint->addTarget(UIControlEventTouchUpInside,
                     [&](auto&&...) { patch->setBackgroundColor(UIColor::colorWithRed(1, 0, 0, 1)); });
    top()->view()->addSubview(paint);
    // Shows the first frame, so that the next turn can prove that an idle turn presents nothing.
    ASSERT_TRUE(window_->turn(0));
    const auto before = window_->framesPresented();
    ASSERT_TRUE(window_->turn(0));
    EXPECT_EQ(window_->framesPresented(), before) << "nothing to show";

    // Press and release are both waiting when the turn starts. It must handle the two and present
    // one frame, not one for each.
    button(SDL_MOUSEBUTTONDOWN, CGPointMake(150, 522));
    button(SDL_MOUSEBUTTONUP, CGPointMake(150, 522));
    ASSERT_TRUE(window_->turn(0));
    EXPECT_EQ(window_->framesPresented(), before + 1);
    auto shown = shownPixels(*window_);
    ASSERT_NE(shown, nullptr);
    // Cut to a whole number, as it is used to compute a pixel index; the position would be off for
    // a window at a fractional scale.
    const int scale = static_cast<int>(window_->pixelsPerPoint());
    // Row 350 and column 150, in points, are the centre of the patch, which the button's action
    // has turned from blue to red.
    EXPECT_EQ(shown->argb32()[static_cast<std::size_t>(350 * scale) * shown->pixelWidth() + 150 * scale], 0xFFFF0000u);
}

// An alert in front takes Escape as its cancel button and Return as its
// preferred one, even while a field under it was being edited; a click on its
// button runs that button.
TEST_F(ScreenWindowTest, AnAlertInFrontAnswersEscapeReturnAndClicks) {
    auto field = std::make_shared<UITextField>();
    field->setFrame(CGRectMake(20, 200, 300, 40));
    // Its count of returns shows whether the key went to the field under the alert.
    auto delegate = std::make_shared<LettersOnly>();
    field->setDelegate(delegate);
    top()->view()->addSubview(field);
    click(field);
    ASSERT_TRUE(field->isFirstResponder());

    std::vector<std::string> ran;
    // Each call builds a new alert and lets it settle before input is sent, because the answer to
    // one alert ends it. The two actions log their titles, so the log tells which button ran.
    auto present = [&] {
        auto alert = UIAlertController::alertControllerWithTitle("Alert", "Remove the trip?", UIAlertControllerStyleAlert);
        auto remove = UIAlertAction::actionWithTitle("Delete", UIAlertActionStyleDestructive,
                                                     [&](const auto& a) { ran.push_back(a->title()); });
        alert->addAction(remove);
        alert->addAction(UIAlertAction::actionWithTitle("Cancel", UIAlertActionStyleCancel,
                                                        [&](const auto& a) { ran.push_back(a->title()); }));
        alert->setPreferredAction(remove);
        top()->presentViewController(alert, true, nullptr);
        screen::settle();
        return alert;
    };
    present();
    key(SDLK_ESCAPE);
    present();
    key(SDLK_RETURN);
    EXPECT_EQ(delegate->returns, 0) << "the field under the alert does not get the key";
    auto alert = present();
    click(std::dynamic_pointer_cast<AlertSheetView>(alert->view())->buttonTitled("Cancel"));
    // Escape ran the cancel action, Return the preferred one, and the click the button it landed
    // on, in that order.
    EXPECT_EQ(ran, (std::vector<std::string>{"Cancel", "Delete", "Cancel"}));
    key(SDLK_RETURN);
    // The field was not clicked again, so it must have kept its first responder status under the
    // three alerts.
    EXPECT_EQ(delegate->returns, 1) << "with the alert gone, Return is the field's again";
}

// Nothing under a presented alert or a popup over the whole window takes
// keys or clicks: not the field being edited, nor its keyboard bar (in a
// window of its own in front); a field in the popup does.
TEST_F(ScreenWindowTest, NoKeyReachesAFieldUnderAnAlertOrAPopup) {
    auto delegate = std::make_shared<LettersOnly>();
    auto field = std::make_shared<UITextField>(CGRectMake(20, 200, 300, 40));
    field->setDelegate(delegate);
    auto bar = std::make_shared<UIToolbar>(CGRectMake(0, 0, 120, 44));
    int barDone = 0;
    bar->setItems({std::make_shared<UIBarButtonItem>("Done", UIBarButtonItemStylePlain, [&barDone] { ++barDone; })});
    field->setInputAccessoryView(bar);
    top()->view()->addSubview(field);
    click(field);
    text("ab");
    ASSERT_EQ(field->text(), "ab");
    // Laid out at once, so that the button has its place when its position is read below.
    bar->layoutIfNeeded();
    auto barButton = screen::button(bar, "Done");
    ASSERT_NE(barButton, nullptr);
    // Taken while the bar is in view. The same spot is clicked again when something covers it,
    // where a press must not reach the button.
    const CGPoint onBar = middleOf(barButton);

    // show puts something in front of the field and answer takes it away again. A cover must leave
    // the field first responder, as the next round starts by requiring that.
    struct Cover {
        const char* name;
        std::function<void()> show;
        std::function<void()> answer;
    };
    // Declared outside the list because the popup's two functions share them by reference: show
    // fills them, answer removes the popup, and the last part of the test types into the field.
    std::shared_ptr<UIView> popup;
    std::shared_ptr<UITextField> popupField;
    const std::vector<Cover> covers = {
        {"alert",
         [&] {
             auto alert = UIAlertController::alertControllerWithTitle("Warning", "Only Alphabets are allowed in the text",
                                                                      UIAlertControllerStyleAlert);
             // No preferred action: Return is not the alert's.
             alert->addAction(UIAlertAction::actionWithTitle("Ok", UIAlertActionStyleCancel, nullptr));
             alert->addAction(UIAlertAction::actionWithTitle("Retry", UIAlertActionStyleDefault, nullptr));
             top()->presentViewController(alert, true, nullptr);
             screen::settle();
         },
         [&] {
             key(SDLK_ESCAPE);
             EXPECT_EQ(UIAlertController::frontmostAlert(), nullptr) << "Escape answers the alert";
         }},
        {"popup",
         [&] {
             // Sized to the window's bounds, so no part of what lies under it is left uncovered.
             popup = std::make_shared<UIView>(window()->bounds());
             popup->setBackgroundColor(UIColor::colorWithWhite(0, 0.5));
             popupField = std::make_shared<UITextField>(CGRectMake(40, 400, 200, 40));
             popup->addSubview(popupField);
             window()->addSubview(popup);
         },
         [&] { popup->removeFromSuperview(); }},
    };
    for (const auto& cover : covers) {
        SCOPED_TRACE(cover.name);
        ASSERT_TRUE(field->isFirstResponder());
        cover.show();
        // Typing, deleting and Return are tried together: had any one of them got through, the
        // text or the count of returns would differ.
        text("cd");
        key(SDLK_BACKSPACE);
        key(SDLK_RETURN);
        EXPECT_EQ(field->text(), "ab");
        EXPECT_EQ(delegate->returns, 0);
        // A drag that ends where it began is a click at a bare point, whatever view happens to be
        // there.
        drag(onBar, onBar);
        EXPECT_EQ(barDone, 0) << "the field's keyboard bar goes with its keys";
        cover.answer();
        window_->draw();
        EXPECT_FALSE(bar->window()->isHidden()) << "and comes back with them";
        text("c");
        EXPECT_EQ(field->text(), "abc") << "uncovered, the field takes keys again";
        // Takes the c away again, so that the next round starts from "ab" too.
        key(SDLK_BACKSPACE);
    }

    // A field of the popup itself takes them.
    covers[1].show();
    // The click moves editing to the popup's field. The field underneath must keep its text while
    // the keys go to the new one.
    click(popupField);
    text("xy");
    EXPECT_EQ(popupField->text(), "xy");
    EXPECT_EQ(field->text(), "ab");
    covers[1].answer();
}

// The colour the window shows at a point of the screen.
RGBA8 shownAt(ScreenWindow& window, CGPoint point) {
    // Reads the whole window for a single point, so each call shows the pixels as they are at that
    // moment. A failed read returns a default colour and does not stop the test.
    auto shown = shownPixels(window);
    if (!shown) return {};
    const CGFloat scale = window.pixelsPerPoint();
    return shown->pixelAt(static_cast<int>(point.x * scale), static_cast<int>(point.y * scale));
}

// While an animation runs on something shown, the window draws it on the
// clock as it stands: a fade half way is half way between its colours, a
// slide half way lies half way along its path. Once it has ended, the window
// draws its end once and then rests.
TEST_F(ScreenWindowTest, ARunningAnimationIsDrawnAsItStandsOnTheClockUntilItEnds) {
    top()->view()->setBackgroundColor(UIColor::whiteColor());
    auto fading = std::make_shared<UIView>();
    fading->setFrame(CGRectMake(100, 300, 100, 100));
    fading->setBackgroundColor(UIColor::colorWithRed(1, 0, 0, 1));
    fading->setAlpha(0);
    auto sliding = std::make_shared<UIView>();
    sliding->setFrame(CGRectMake(0, 450, 100, 100));
    sliding->setBackgroundColor(UIColor::colorWithRed(0, 0, 1, 1));
    top()->view()->addSubview(fading);
    top()->view()->addSubview(sliding);
    // Gets the window's first events and first frame out of the way, so that the later frames come
    // from the animation.
    EXPECT_TRUE(window_->handleEvents());
    window_->draw();

    bool ended = false;
    RunLoop::main().post([&] {
        UIView::animateWithDuration(
            0.4, 0, UIViewAnimationOptionCurveLinear,
            [&] {
                fading->setAlpha(1);
                sliding->setFrame(CGRectMake(200, 450, 100, 100));
            },
            [&](bool) { ended = true; });
    });
    // Runs the posted block without moving the clock. The views already have their final alpha and
    // frame, but the window must still draw the start of the animation.
    screen::settle(0);
    EXPECT_TRUE(window_->drawIfNeeded()) << "the start";
    EXPECT_EQ(shownAt(*window_, CGPointMake(150, 350)), (RGBA8{255, 255, 255, 255})) << "not faded in yet";
    EXPECT_EQ(shownAt(*window_, CGPointMake(50, 500)).b, 255) << "not moved yet";

    // 0.2 of 0.4 seconds on a linear curve is half way. Red at alpha 0.5 over white leaves green
    // and blue near 128, and the slide from x 0 to 200 stands at 100.
    screen::settle(0.2);
    ASSERT_FALSE(ended);
    EXPECT_TRUE(window_->drawIfNeeded()) << "the clock moved the animation";
    const RGBA8 half = shownAt(*window_, CGPointMake(150, 350));
    EXPECT_EQ(half.r, 255);
    EXPECT_NEAR(half.g, 128, 12) << "half way from white to red";
    EXPECT_NEAR(half.b, 128, 12);
    // At x 100 the sliding view covers 100 to 200, so 150 is blue, while 50, already left, and
    // 250, not yet reached, show the white behind.
    EXPECT_EQ(shownAt(*window_, CGPointMake(150, 500)), (RGBA8{0, 0, 255, 255})) << "half way along";
    EXPECT_EQ(shownAt(*window_, CGPointMake(50, 500)), (RGBA8{255, 255, 255, 255}));
    EXPECT_EQ(shownAt(*window_, CGPointMake(250, 500)), (RGBA8{255, 255, 255, 255}));
    if (auto png = UIImagePNGRepresentation(shownPixels(*window_)))
        NSFileManager::createFileAtPath(screen::picturePath("half-way").string(), *png);

    // A frame's time later, with nothing else run, the next frame.
    RunLoop::main().advance(ScreenWindow::kAnimationFrame);
    EXPECT_TRUE(window_->drawIfNeeded());
    // The clock has not moved since the last frame, so a running animation alone does not make
    // another one due.
    EXPECT_FALSE(window_->drawIfNeeded()) << "one frame per frame's time";

    // Together with the 0.2 seconds and the one frame before, this passes the 0.4 seconds the
    // animation lasts.
    screen::settle(0.3);
    EXPECT_TRUE(ended);
    EXPECT_TRUE(window_->drawIfNeeded()) << "the end";
    EXPECT_EQ(shownAt(*window_, CGPointMake(150, 350)), (RGBA8{255, 0, 0, 255}));
    EXPECT_EQ(shownAt(*window_, CGPointMake(250, 500)), (RGBA8{0, 0, 255, 255}));
    const auto frames = window_->framesPresented();
    // Ten steps make a full second, in which an animation still counted as running would ask for a
    // frame.
    for (int i = 0; i < 10; ++i) {
        RunLoop::main().advance(0.1);
        EXPECT_FALSE(window_->drawIfNeeded()) << "nothing moves after the end";
    }
    EXPECT_EQ(window_->framesPresented(), frames);
}

// A spinner turns for as long as it is shown, and the window draws its
// turns; hidden, it costs no more frames.
TEST_F(ScreenWindowTest, AShownSpinnerIsDrawnTurningAndAHiddenOneDrawsNothing) {
    top()->view()->setBackgroundColor(UIColor::whiteColor());
    auto holder = std::make_shared<UIView>(CGRectMake(100, 300, 100, 100));
    holder->setBackgroundColor(UIColor::whiteColor());
    // In the window the bar spans 100 to 200 across and 340 to 360 down, with its centre at (150,
    // 350). Lying flat it leaves (150, 310) white and covers (110, 350).
    auto bar = std::make_shared<UIView>(CGRectMake(0, 40, 100, 20));  // lying across the holder
    bar->setBackgroundColor(UIColor::blackColor());
    holder->addSubview(bar);
    top()->view()->addSubview(holder);
    auto turn = CABasicAnimation::animationWithKeyPath("transform.rotation.z");
    turn->setFromValue(0.0);
    turn->setToValue(2 * std::numbers::pi);
    // One linear turn a second, so 0.25 seconds is exactly a quarter turn.
    turn->setDuration(1);
    turn->setTimingFunction(kCAMediaTimingFunctionLinear);
    // An infinite count: the animation does not end by itself, so what stops the frames below must
    // be that the bar is out of sight.
    turn->setRepeatCount(HUGE_VALF);
    bar->layer()->addAnimation(turn, "spin");
    EXPECT_TRUE(window_->handleEvents());
    window_->draw();
    EXPECT_EQ(shownAt(*window_, CGPointMake(150, 310)).r, 255) << "the bar lies flat";

    RunLoop::main().advance(0.25);
    EXPECT_TRUE(window_->drawIfNeeded());
    // Upright, the bar spans 140 to 160 across and 300 to 400 down. The two points swap colours:
    // (150, 310) is now black and (110, 350) white.
    EXPECT_EQ(shownAt(*window_, CGPointMake(150, 310)).r, 0) << "a quarter turn stands the bar up";
    EXPECT_EQ(shownAt(*window_, CGPointMake(110, 350)).r, 255);
    RunLoop::main().advance(0.25);
    EXPECT_TRUE(window_->drawIfNeeded()) << "it keeps turning";

    const std::pair<const char*, std::function<void()>> putAway[] = {
        {"hidden", [holder] { holder->setHidden(true); }},
        {"clear", [holder] {
             // Shown again in the same block that makes it clear, so this case tests alpha 0 alone
             // and not the hidden flag left by the case before.
             holder->setHidden(false);
             holder->setAlpha(0);
         }},
    };
    for (const auto& [how, put] : putAway) {
        SCOPED_TRACE(how);
        RunLoop::main().post(put);
        screen::settle(0);
        // One frame is still due, the one that takes the spinner off the screen. After it the
        // clock may run on without another.
        EXPECT_TRUE(window_->drawIfNeeded());
        for (int i = 0; i < 10; ++i) {
            RunLoop::main().advance(0.1);
            EXPECT_FALSE(window_->drawIfNeeded()) << "a spinner out of sight draws no frames";
        }
    }
}

// Built on the plain test environment and not on ScreenWindowTest, because the test opens the
// window itself and expects that to fail.
class ScreenWindowOpeningTest : public DrivloTest {};

TEST_F(ScreenWindowOpeningTest, WithoutADisplayItSaysSo) {
    const char* display = std::getenv("DISPLAY");
    // Copied before the variables are cleared, as the pointer from getenv may no longer hold the
    // value after unsetenv. Later the pointer serves just to tell whether DISPLAY was set.
    const std::string saved = display ? display : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    // SDL takes its video driver from this variable, and one that needs no display could let the
    // window open after all.
    unsetenv("SDL_VIDEODRIVER");
    std::string failure;
    EXPECT_EQ(ScreenWindow::open(failure), nullptr);
    EXPECT_NE(failure.find("No display"), std::string::npos) << failure;
    // Put back only if it was set before, so that an unset variable does not turn into an empty
    // one.
    if (display) setenv("DISPLAY", saved.c_str(), 1);
}

}  // namespace
