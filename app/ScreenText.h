#pragma once
#include <string>
#include <vector>

// The messages on screen now, front window first, as "Title: message" lines:
// system alerts presented anywhere and the application's own alert popups.
// The main job prints them, since it has no display.
namespace ScreenText {
std::vector<std::string> visibleMessages();
}  // namespace ScreenText
