#pragma once
#include <SDL.h>

#include <functional>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

class UIView;
class WindowWalker;

// One thing a person does in the window.
struct Step {
    enum class Kind { Click, Type, Key };
    Kind kind = Kind::Click;
    std::string what;  // the words clicked, the text typed, the key's name
    // Finds what to click when it shows no words (an icon); else the words find it.
    std::function<std::shared_ptr<UIView>(WindowWalker&)> find;
    SDL_Keycode key = 0;

    std::string describe() const {
        return kind == Kind::Type ? "type \"" + what + "\"" : kind == Kind::Key ? "key " + what : what;
    }
};

inline Step click(std::string words) { return {Step::Kind::Click, std::move(words), {}, 0}; }
inline Step click(std::string name, std::function<std::shared_ptr<UIView>(WindowWalker&)> find) {
    return {Step::Kind::Click, std::move(name), std::move(find), 0};
}
// Finds the front-most button captioned `words` (the caption's middle may lie
// under the tab bar, the icon's does not).
std::function<std::shared_ptr<UIView>(WindowWalker&)> buttonCaptioned(std::string words);
inline Step type(std::string text) { return {Step::Kind::Type, std::move(text), {}, 0}; }
inline Step key(std::string name, SDL_Keycode code) { return {Step::Kind::Key, std::move(name), {}, code}; }

// From a tab's first screen to something that opens or presents: the clicks
// on the way, each of which must leave what takes input drawn; then a way back
// to the tab must work: the walk's own steps back, where the screen's way out
// is not a cancel, Back, Escape or the tab bar, then those. With a picture
// name, the end is photographed.
struct Walk {
    const char* name;
    std::vector<Step> steps;
    const char* picture = nullptr;
    std::vector<Step> back = {};
};

struct TabWalks {
    const char* name;
    std::size_t tab;
    std::vector<Walk> walks;
};

inline void PrintTo(const TabWalks& tab, std::ostream* out) { *out << tab.name; }

// Every tab with the walks through its screens.
const std::vector<TabWalks>& walkerTable();
