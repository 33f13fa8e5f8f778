/*
 * Builds the overlay for switched-off background refresh: create() registers the title and text
 * under the nib name, makes the view and runs setup() on it.
 */
#include "tracking/prompts/EnableBackgroundServiceView.h"

namespace {
// The interface file's name as the application has always spelt it.
const char* const kNibName = "EnableBacgroundServiceView";
}  // namespace

std::shared_ptr<EnableBackgroundServiceView> EnableBackgroundServiceView::create(CGRect frame) {
    // Comes before setup(), which is given only the nib's name and the frame, not the texts.
    registerSettingsOverlayNib(kNibName, {"background_refresh", "Background App Refresh Off",
                                          "Turn on Background App Refresh in Settings so trips are detected while "
                                          "the App is minimized."});
    auto overlay = std::make_shared<EnableBackgroundServiceView>(Token{}, frame);
    overlay->setup(kNibName, frame);
    return overlay;
}
