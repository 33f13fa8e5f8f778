#pragma once
#include <memory>
#include <string>

class UIAlertController;

// Shows a system alert with one button in a window of its own above every
// other window, so work without a screen of its own (a restore started from
// an opened file, a backup) can tell the user. The window goes with the alert.
namespace StandaloneAlert {
std::shared_ptr<UIAlertController> show(const std::string& title, const std::string& message,
                                        const std::string& buttonTitle);
}  // namespace StandaloneAlert
