#pragma once
#include <string>

// An alert with one "Ok" button (cancel style) on the key window's root
// controller; nothing when no window is key yet.
void presentTrackingAlert(const std::string& title, const std::string& message);
