/*
 * Sets up a live session for the window and connects one supply of fixes to it, either a track or
 * a gpsd feed. A track wins when both are given.
 */
#include "app/replay/WindowDrive.h"

#include "app/replay/ReplaySession.h"
#include "platform/location/GpsdFeed.h"
#include "platform/location/LocationService.h"
#include "platform/location/LocationSource.h"

std::unique_ptr<WindowDrive> WindowDrive::begin(const std::shared_ptr<TripViewCtrl>& tripScreen,
                                                const std::shared_ptr<DetectionTickInitializer>& initializer,
                                                const std::shared_ptr<LocationSource>& source,
                                                const std::optional<std::pair<std::string, std::string>>& gpsd) {
    // Without fixes to play the window is the application as on the phone:
    // detection follows the person's setting.
    if (!source && !gpsd) return nullptr;
    std::unique_ptr<WindowDrive> drive(new WindowDrive);
    // The session comes before the fixes, so detection is already forced on when the first one can
    // arrive.
    drive->session_ = std::make_unique<ReplaySession>(tripScreen, initializer);
    if (source) {
        LocationService::shared().setSource(source, ReplayTime::StartingNow);
    } else if (gpsd) {
        drive->feed_ = std::make_unique<GpsdFeed>(gpsd->first, gpsd->second);
        drive->feed_->start();
    }
    return drive;
}

// Stops the feed while the session still exists, since members are destroyed only after this body.
WindowDrive::~WindowDrive() {
    if (feed_) feed_->stop();
}
