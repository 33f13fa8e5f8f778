#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "platform/share/UIActivityViewController.h"

// Plays the user on the share sheet (tests and the demo). What a performed
// activity received is copied into one folder of the container, "Shared",
// where a person or a test can open it.
class ShareSheetDriver {
public:
    static std::filesystem::path sharedDirectory();
    // The share sheet presented in any window, front window first; nullptr when none is.
    static std::shared_ptr<UIActivityViewController> presentedSheet();
    // The user picks `activityType` and it is performed: every file item is
    // copied into the shared folder (texts are appended to "Shared/texts.txt").
    // False, and nothing happens, for an excluded activity.
    static bool perform(const std::shared_ptr<UIActivityViewController>& sheet, const std::string& activityType);
    // The user picks `activityType` but it is not performed.
    static void abandon(const std::shared_ptr<UIActivityViewController>& sheet, const std::string& activityType);
    // The user closes the sheet without picking anything.
    static void dismiss(const std::shared_ptr<UIActivityViewController>& sheet);
};
