#pragma once

// The application window's level: raised above the status bar while an
// offline notice lies over it, back to normal after.
namespace ApplicationWindowLevel {
void raiseAboveStatusBar();
void setNormal();
}  // namespace ApplicationWindowLevel
