/*
 * Plays a person at the application's window by pushing SDL events and letting the window take
 * them. Each input method checks that SDL accepted its events and then calls handle(), which has
 * the window read the queue before the screen settles. Searches go through the windows from front
 * to back, gather the views a predicate accepts and pass the last one to scrolledIntoScreen().
 * That step turns the wheel through the same input path, so looking for a view can move scroll
 * offsets as a side effect.
 */
#include "tests/app/walker/WindowWalker.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/graphics/UIImage.h"
#include "platform/graphics/ViewRenderer.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UITextView.h"
#include "platform/ui/UIWindow.h"
#include "platform/window/ScreenWindow.h"
#include "tests/support/ScreenKit.h"
#include "tests/support/SdlEvents.h"

// A failed assertion leaves only this function: the test is marked as failed, but the calling
// method goes on to its next step.
void WindowWalker::took(bool pushed) { ASSERT_TRUE(pushed) << SDL_GetError(); }

void WindowWalker::handle() {
    window_.handleEvents();
    screen::settle();
}

void WindowWalker::click(CGPoint point) {
    took(sdl_events::click(point));
    handle();
}

void WindowWalker::click(const std::shared_ptr<UIView>& view) {
    ASSERT_NE(view, nullptr);
    const CGRect frame = view->convertRect(view->bounds(), nullptr);
    // A window's frame is in the screen's points (the keyboard's bar has a window of its own at the foot).
    const CGPoint origin = view->window() ? view->window()->frame().origin : CGPointZero;
    click(CGPointMake(origin.x + CGRectGetMidX(frame), origin.y + CGRectGetMidY(frame)));
}

// Fast leaves press, move and release in the queue for one handle() at the end. Held handles the
// press and the move first, so the clock runs before the release. Slow handles each of its small
// moves in turn.
void WindowWalker::drag(CGPoint from, CGPoint to, Pace pace) {
    took(sdl_events::button(SDL_MOUSEBUTTONDOWN, from));
    if (pace == Pace::Slow) {
        for (int i = 1; i <= kSlowMoves; ++i) {
            // The cast keeps this from being an integer division, which would give 0 until the
            // last move. Dragging from x 0 to x 120 in 12 moves visits 10, 20 and so on, and the
            // last part is exactly 1, so the drag ends on the target.
            const CGFloat part = static_cast<CGFloat>(i) / kSlowMoves;
            took(sdl_events::motion(CGPointMake(from.x + (to.x - from.x) * part, from.y + (to.y - from.y) * part)));
            handle();
        }
    } else {
        took(sdl_events::motion(to));
        if (pace == Pace::Held) handle();
    }
    took(sdl_events::button(SDL_MOUSEBUTTONUP, to));
    handle();
}

void WindowWalker::doubleClick(CGPoint point) {
    took(sdl_events::doubleClick(point));
    handle();
}

void WindowWalker::press(SDL_Keycode key, Uint16 modifiers) {
    took(sdl_events::key(key, modifiers));
    handle();
}

void WindowWalker::type(const std::string& text) {
    took(sdl_events::text(text.c_str()));
    handle();
}

void WindowWalker::wheel(CGPoint at, int notches, bool ctrl) {
    // The keyboard's state, as SDL keeps it for the event's handling.
    if (ctrl) SDL_SetModState(KMOD_LCTRL);
    took(sdl_events::wheel(window_.sdlWindow(), at, static_cast<float>(notches)));
    handle();
    // Cleared only after handle(), because the window reads the wheel event there. Left set, Ctrl
    // would count as held for later events too.
    if (ctrl) SDL_SetModState(KMOD_NONE);
}

namespace {
// The scroll view the wheel under `view` would turn.
std::shared_ptr<UIScrollView> enclosingScrollView(std::shared_ptr<UIView> view) {
    // Begins with the view itself and passes over scroll views whose scrolling is switched off, so
    // an outer one that can scroll is still found.
    for (; view; view = view->superview()) {
        auto scrollView = std::dynamic_pointer_cast<UIScrollView>(view);
        if (scrollView && scrollView->isScrollEnabled()) return scrollView;
    }
    return nullptr;
}

// Views of other kinds give an empty string, so a search for "" matches every one of them that is
// shown. An empty text field answers with its placeholder.
std::string wordsOf(const UIView& view) {
    if (auto label = dynamic_cast<const UILabel*>(&view)) return label->text();
    if (auto button = dynamic_cast<const UIButton*>(&view)) return button->titleForState(UIControlStateNormal);
    if (auto field = dynamic_cast<const UITextField*>(&view)) return field->text().empty() ? field->placeholder() : field->text();
    if (auto text = dynamic_cast<const UITextView*>(&view)) return text->text();
    return "";
}

void collectShown(const std::shared_ptr<UIView>& view, const std::function<bool(const UIView&)>& accept,
                  std::vector<std::shared_ptr<UIView>>& found) {
    // A hidden or fully transparent view ends the descent here, so its subviews are not offered
    // either, whatever their own flags say.
    if (!view || view->isHidden() || view->alpha() <= 0) return;
    // A parent is added before its subviews, and those follow in their own order. The callers rely
    // on this when they take the last entry as the front-most.
    if (accept(*view)) found.push_back(view);
    for (const auto& sub : view->subviews()) collectShown(sub, accept, found);
}
}  // namespace

std::shared_ptr<UIView> WindowWalker::shown(const std::string& text) {
    return shown([&](const UIView& view) { return wordsOf(view) == text; });
}

std::shared_ptr<UIView> WindowWalker::shownIn(const std::shared_ptr<UIView>& within, const std::string& text) {
    // With no `within` the predicate accepts nothing, and the result is nullptr.
    return shown([&](const UIView& view) { return wordsOf(view) == text && within && view.isDescendantOfView(within); });
}

std::shared_ptr<UIView> WindowWalker::shown(const std::function<bool(const UIView&)>& accept) {
    for (const auto& window : UIApplication::sharedApplication().windowsFrontToBack()) {
        if (!window || window->isHidden()) continue;
        window->layoutIfNeeded();
        std::vector<std::shared_ptr<UIView>> found;
        collectShown(window, accept, found);
        // The first window with a match decides; windows behind it are not searched.
        if (!found.empty()) return scrolledIntoScreen(found.back());  // the last drawn lies in front
    }
    return nullptr;
}

std::shared_ptr<UIView> WindowWalker::buttonCaptioned(const std::string& words) {
    return shown([&](const UIView& view) {
        // Only labels directly under the button are compared, and the button is returned rather
        // than its label, so the result can be clicked.
        if (!dynamic_cast<const UIButton*>(&view)) return false;
        for (const auto& sub : view.subviews())
            if (auto label = std::dynamic_pointer_cast<UILabel>(sub); label && label->text() == words) return true;
        return false;
    });
}

std::shared_ptr<UIView> WindowWalker::scrolledIntoScreen(const std::shared_ptr<UIView>& view) {
    const CGRect screenBounds = UIScreen::mainScreen().bounds();
    // The search starts at the superview, so a scroll view that was itself asked for is not
    // scrolled by its own wheel. Without a scroll view around it, the view is returned where it
    // lies.
    auto scroll = enclosingScrollView(view->superview());
    for (int i = 0; i < 60 && scroll; ++i) {
        const CGRect frame = view->convertRect(view->bounds(), nullptr);
        const CGRect visible = scroll->convertRect(scroll->bounds(), nullptr);
        const CGFloat mid = CGRectGetMidY(frame);
        // The middle must lie 10 points inside the scroll view's edges and also on the screen.
        // With a visible part from y 100 to 500, a middle from 110 to 490 will do.
        if (mid >= visible.origin.y + 10 && mid <= CGRectGetMaxY(visible) - 10 &&
            CGRectContainsPoint(screenBounds, CGPointMake(CGRectGetMidX(frame), mid)))
            break;
        const CGPoint before = scroll->contentOffset();
        // One notch at a time, after which the frames are measured again. In that example a middle
        // at 700 lies below 300, so the notch is -1; a middle at 50 gives 1.
        wheel(CGPointMake(CGRectGetMidX(visible), CGRectGetMidY(visible)), mid > CGRectGetMidY(visible) ? -1 : 1);
        if (scroll->contentOffset().y == before.y) break;  // as far as it goes
    }
    // The view is returned even when the scrolling ended before it came into reach.
    return view;
}

std::shared_ptr<UIView> WindowWalker::receiver() { return KeyboardFocus::frontmostScreen(); }

std::shared_ptr<UIImage> WindowWalker::screenImage() { return ViewRenderer::renderScreenToImage(); }

long WindowWalker::pixelsDrawnBy(const std::shared_ptr<UIView>& view) {
    if (!view) return 0;
    if (view->isHidden()) return 0;
    auto with = screenImage();
    view->setHidden(true);
    auto without = screenImage();
    // Shown again before the pictures are checked, so the early return below cannot leave the view
    // hidden.
    view->setHidden(false);
    if (!with || !without) return 0;
    return std::max(screen::differingPixels(*with, *without), 0L);
}
