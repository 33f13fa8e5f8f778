#pragma once
#include <SDL.h>

#include <cstring>

#include "platform/ui/UIGeometry.h"

// Events as a person's mouse and keyboard make them, put on SDL's queue for
// the window to handle. Each says whether SDL took it (SDL_GetError says why
// not). Window coordinates are screen points: the window is the screen's size.
namespace sdl_events {
inline bool push(SDL_Event event) { return SDL_PushEvent(&event) == 1; }

// `clicks`: the count in a quick series, as SDL counts them (2: a double click's second).
inline bool button(Uint32 type, CGPoint at, Uint8 clicks = 1) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.clicks = clicks;
    event.button.x = static_cast<int>(at.x);
    event.button.y = static_cast<int>(at.y);
    return push(event);
}

inline bool motion(CGPoint to) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = static_cast<int>(to.x);
    event.motion.y = static_cast<int>(to.y);
    return push(event);
}

inline bool click(CGPoint at) { return button(SDL_MOUSEBUTTONDOWN, at) && button(SDL_MOUSEBUTTONUP, at); }

inline bool doubleClick(CGPoint at) {
    return click(at) && button(SDL_MOUSEBUTTONDOWN, at, 2) && button(SDL_MOUSEBUTTONUP, at, 2);
}

inline bool text(const char* typed) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, typed, sizeof(event.text.text) - 1);
    return push(event);
}

// A key pressed with the modifiers held (KMOD_SHIFT, KMOD_CTRL, ...).
inline bool key(SDL_Keycode code, Uint16 modifiers = KMOD_NONE) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = code;
    event.key.keysym.mod = modifiers;
    return push(event);
}

// `notches` of the wheel with the pointer moved to `at` first: up is positive.
inline bool wheel(SDL_Window* window, CGPoint at, float notches) {
    SDL_WarpMouseInWindow(window, static_cast<int>(at.x), static_cast<int>(at.y));
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = static_cast<Sint32>(notches);
    event.wheel.preciseY = notches;
    return push(event);
}
}  // namespace sdl_events
