/*
 * Acts for the user on a share sheet: finds a presented one, then ends it through the sheet's own
 * methods. A null sheet is accepted throughout, so the result of the search can be passed straight
 * on.
 */
#include "platform/share/ShareSheetDriver.h"

#include "platform/ui/UIApplication.h"
#include "platform/ui/UIWindow.h"

std::filesystem::path ShareSheetDriver::sharedDirectory() { return UIActivityViewController::sharedDirectory(); }

std::shared_ptr<UIActivityViewController> ShareSheetDriver::presentedSheet() {
    for (const auto& window : UIApplication::sharedApplication().windowsFrontToBack()) {
        // Follows the chain of presented controllers up from the root, so the sheet nearest the
        // root wins within a window.
        for (auto controller = window->rootViewController(); controller;
             controller = controller->presentedViewController()) {
            if (auto sheet = std::dynamic_pointer_cast<UIActivityViewController>(controller)) return sheet;
        }
    }
    return nullptr;
}

bool ShareSheetDriver::perform(const std::shared_ptr<UIActivityViewController>& sheet,
                               const std::string& activityType) {
    return sheet && sheet->performActivity(activityType);
}

void ShareSheetDriver::abandon(const std::shared_ptr<UIActivityViewController>& sheet,
                               const std::string& activityType) {
    // The completion hears the chosen type with false, whereas dismiss reports an empty type.
    if (sheet) sheet->finish(activityType, false);
}

void ShareSheetDriver::dismiss(const std::shared_ptr<UIActivityViewController>& sheet) {
    if (sheet) sheet->finish("", false);
}
