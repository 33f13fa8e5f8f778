#include "platform/window/ScreenWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/RunLoopActivity.h"
#include "platform/graphics/UIImage.h"
#include "platform/graphics/ViewRenderer.h"
#include "platform/ui/CAPresentation.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UITextInputDriver.h"
#include "platform/ui/UITextView.h"
#include "platform/window/TextEditingKeys.h"

std::unique_ptr<ScreenWindow> ScreenWindow::open(std::string& failure) {
    const char* kNoDisplay = "No display to show the window on (DISPLAY or WAYLAND_DISPLAY is not set)";
    // Asked before SDL, whose probing would print its own complaints.
    if (!SDL_getenv("SDL_VIDEODRIVER") && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) {
        failure = kNoDisplay;
        return nullptr;
    }
    // SDL waits on the session bus without a bound as it starts; `drivlo app`
    // keeps it off the bus (SessionBus::hideFromLibraries).
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        failure = std::string("No display to show the window on: ") + SDL_GetError();
        return nullptr;
    }
    // SDL falls back to drawing off screen when there is no display; that shows
    // nobody anything unless it was asked for (SDL_VIDEODRIVER, as tests do).
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!SDL_getenv("SDL_VIDEODRIVER") && (driver == "offscreen" || driver == "dummy")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        failure = kNoDisplay;
        return nullptr;
    }
    std::unique_ptr<ScreenWindow> screenWindow(new ScreenWindow());
    const CGRect bounds = UIScreen::mainScreen().bounds();
    screenWindow->window_ =
        SDL_CreateWindow("Drivlo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, static_cast<int>(bounds.size.width),
                         static_cast<int>(bounds.size.height), SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
    if (screenWindow->window_) screenWindow->renderer_ = SDL_CreateRenderer(screenWindow->window_, -1, 0);
    if (!screenWindow->renderer_) {
        failure = std::string("The window could not be opened: ") + SDL_GetError();
        return nullptr;  // the destructor closes what was opened
    }
    SDL_StartTextInput();
    return screenWindow;
}

ScreenWindow::~ScreenWindow() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void ScreenWindow::bringForward() {
    SDL_ShowWindow(window_);
    SDL_RestoreWindow(window_);
    SDL_RaiseWindow(window_);
    changed_ = true;
}

CGPoint ScreenWindow::screenPoint(int windowX, int windowY) const {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    const CGSize screen = UIScreen::mainScreen().bounds().size;
    if (width <= 0 || height <= 0) return CGPointMake(windowX, windowY);
    return CGPointMake(windowX * screen.width / width, windowY * screen.height / height);
}

bool ScreenWindow::handleEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event);
    return !closed_;
}

void ScreenWindow::handle(const SDL_Event& event) {
    // Input may change the screen (the pointer only while pressed); of the
    // window's own events, those that show it anew or resize it.
    const bool hovering = event.type == SDL_MOUSEMOTION && !pointer_.isTracking();
    const bool shown = event.type == SDL_WINDOWEVENT &&
                       (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SHOWN ||
                        event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                        event.window.event == SDL_WINDOWEVENT_RESTORED);
    if (shown || (event.type != SDL_WINDOWEVENT && !hovering)) changed_ = true;
    // What came over the field being edited since the last drawing takes its bar away.
    if (event.type == SDL_MOUSEBUTTONDOWN) KeyboardFocus::showInputBarOnlyWithKeys();
    switch (event.type) {
    case SDL_QUIT:
        closed_ = true;
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT) pointer_.began(screenPoint(event.button.x, event.button.y));
        break;
    case SDL_MOUSEMOTION:
        pointer_.moved(screenPoint(event.motion.x, event.motion.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT)
            pointer_.ended(screenPoint(event.button.x, event.button.y), event.button.clicks);
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_LEAVE) pointer_.cancelled();
        break;
    case SDL_MOUSEWHEEL: {
        int x = 0;
        int y = 0;
        SDL_GetMouseState(&x, &y);
        const int flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
        // With Ctrl held the wheel zooms, as pinching does on a phone.
        const bool zoom = (SDL_GetModState() & KMOD_CTRL) != 0;
        PointerTouchInterpreter::wheel(screenPoint(x, y), flip * event.wheel.preciseX, flip * event.wheel.preciseY,
                                       zoom);
        break;
    }
    case SDL_TEXTINPUT:
        typeText(event.text.text);
        break;
    case SDL_KEYDOWN:
        pressKey(event.key.keysym.sym, event.key.keysym.mod);
        break;
    default:
        break;
    }
}

void ScreenWindow::typeText(const std::string& text) {
    auto responder = KeyboardFocus::keyReceiver();
    if (auto field = std::dynamic_pointer_cast<UITextField>(responder)) UITextInputDriver::typeText(field, text);
    else if (auto view = std::dynamic_pointer_cast<UITextView>(responder)) UITextInputDriver::typeText(view, text);
}

void ScreenWindow::pressKey(int keycode, std::uint16_t modifiers) {
    // An alert in front answers Escape and Return before anything under it;
    // else Escape leaves what is in front by its way out (its Cancel, Back, Close).
    if (keycode == SDLK_ESCAPE) {
        if (!UIAlertController::pressKey(UIAlertController::Key::Escape)) KeyboardFocus::pressEscape();
        return;
    }
    if (keycode == SDLK_RETURN || keycode == SDLK_KP_ENTER) {
        if (UIAlertController::pressKey(UIAlertController::Key::Return)) return;
        // With no text input taking it, Return answers the preferred button in front.
        if (!KeyboardFocus::keyReceiver() && KeyboardFocus::pressReturn()) return;
    }
    // Tab moves to the next field as Return does in a form; Shift+Tab back.
    if (keycode == SDLK_TAB) {
        KeyboardFocus::moveToNextField((modifiers & KMOD_SHIFT) != 0);
        return;
    }
    // Nothing under an alert, a sheet or a popup takes keys.
    TextEditingKeys::press(keycode, modifiers);
}

bool ScreenWindow::drawIfNeeded() {
    if (!changed_ && runLoopEntriesRun() == drawnAfter_) {
        // The clock alone moves what is animated: a frame once the last is a frame's time old.
        const double now = Clock::current().now();
        // (Less a hair: clock times are large numbers and lose a little in sums.)
        if (now - drawnAt_ < kAnimationFrame - 1e-4 || !CAPresentation::animatingOnScreen(now)) return false;
    }
    draw();
    return true;
}

CGFloat ScreenWindow::pixelsPerPoint() const {
    int width = 0;
    if (SDL_GetRendererOutputSize(renderer_, &width, nullptr) != 0 || width <= 0) return UIScreen::mainScreen().scale();
    return width / UIScreen::mainScreen().bounds().size.width;
}

void ScreenWindow::draw() {
    KeyboardFocus::showInputBarOnlyWithKeys();
    changed_ = false;
    drawnAfter_ = runLoopEntriesRun();
    drawnAt_ = Clock::current().now();
    // Drawn at the window's own pixel size: nothing is drawn that SDL would
    // only shrink away again.
    auto image = ViewRenderer::renderScreenToImage(pixelsPerPoint(), drawnAt_);
    if (!image) return;
    int textureWidth = 0;
    int textureHeight = 0;
    if (texture_) SDL_QueryTexture(texture_, nullptr, nullptr, &textureWidth, &textureHeight);
    if (!texture_ || textureWidth != image->pixelWidth() || textureHeight != image->pixelHeight()) {
        if (texture_) SDL_DestroyTexture(texture_);
        // Cairo's ARGB32 is one native-endian 32-bit word per pixel, as SDL's ARGB8888.
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                     image->pixelWidth(), image->pixelHeight());
        if (!texture_) return;
    }
    SDL_UpdateTexture(texture_, nullptr, image->argb32().data(), image->pixelWidth() * 4);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    // A window resized out of the screen's proportions stretches the height.
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    ++framesPresented_;
}

bool ScreenWindow::turn(double longestSleep) {
    double sleep = longestSleep;
    if (auto due = RunLoop::main().nextDueDate())
        sleep = std::min(sleep, due->timeIntervalSince1970() - Clock::current().now());
    // The next frame of an animation is due a frame's time after the last.
    const double now = Clock::current().now();
    if (sleep > 0 && CAPresentation::animatingOnScreen(now)) sleep = std::min(sleep, drawnAt_ + kAnimationFrame - now);
    // Input wakes the sleep at once: it is not kept waiting for a frame's end.
    if (sleep > 0) SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(sleep * 1000)));
    if (!handleEvents()) return false;
    RunLoop::main().runUntilIdle();
    drawIfNeeded();
    return true;
}

void ScreenWindow::run() {
    while (turn()) {
    }
}
