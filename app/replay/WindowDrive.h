#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>

class DetectionTickInitializer;
class GpsdFeed;
class LocationSource;
class ReplaySession;
class TripViewCtrl;

// What drives the application in its window (`drivlo app`): the fixes of a
// recorded track, replayed at real pace from now, or those gpsd reads, played
// through the trip screen of the main interface with automatic detection on
// for the drive (never stored, see ReplaySession).
class WindowDrive {
public:
    // `gpsd` is a parsed "HOST:PORT". Begins at once; the feed, if any, reads
    // until the drive ends. Nothing without a source or an address: there is
    // no drive, and detection follows the person's setting.
    static std::unique_ptr<WindowDrive> begin(const std::shared_ptr<TripViewCtrl>& tripScreen,
                                              const std::shared_ptr<DetectionTickInitializer>& initializer,
                                              const std::shared_ptr<LocationSource>& source,
                                              const std::optional<std::pair<std::string, std::string>>& gpsd);
    ~WindowDrive();

private:
    WindowDrive() = default;

    std::unique_ptr<ReplaySession> session_;
    std::unique_ptr<GpsdFeed> feed_;
};
