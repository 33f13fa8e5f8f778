/*
 * Supplies the picture, title and message, in that order, that the shared settings panel shows for
 * this nib name.
 */
#include "shell/popups/PopupNibs.h"
#include "shell/popups/SettingsOverlayView.h"

void registerEnableLocationServicesViewNib() {
    registerSettingsOverlayNib("EnableLocationServicesView",
                               {"location_services", "Location Services Off",
                                "Allow location access \"Always\" in Settings so your drives are recorded."});
}
