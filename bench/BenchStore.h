#pragma once
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/location/CLLocation.h"

class AppDelegateStore;

// The benchmark's world: a container folder per case, the application's store
// opened in it as start-up opens it, and a store of years of driving made
// through the project's own tables and kept between runs.
namespace bench_store {

// Sizes, from the environment: DRIVLO_BENCH_TRIPS (10000), DRIVLO_BENCH_HOURS
// (8, the long replay), DRIVLO_BENCH_DIR (where stores are kept between runs).
int tripCount();
double replayHours();
std::filesystem::path scratchDir();

// The instant the made store ends at: its trips lie in the three years before.
double storeNow();

// Points the container at `home` (made if missing) and opens the store there.
void openContainer(const std::filesystem::path& home);
// Closes the store of the current container.
void closeContainer();
std::shared_ptr<AppDelegateStore> delegate();
std::filesystem::path storeFile();

// A container holding a copy of the kept store of `trips` trips (made first
// when there is none), ready to be changed by a case.
std::filesystem::path copyOfStore(int trips, const std::string& name);

// A real recorded drive, one fix a second: the source of route points and of
// the replays.
const std::vector<CLLocation>& recordedDrive();
// That drive driven on and on (there and back again) for `hours`, from `start`.
std::vector<CLLocation> longDrive(double hours, double start);
// A drive that never stops: round and round a ring road at 15 m/s, `count`
// fixes a second apart from `start`. The number of fixes a case asks for is
// scaled by the square of the hours asked for over 8 (DRIVLO_BENCH_HOURS), so
// the test command's half hour plays a 256th of them.
std::vector<CLLocation> continuousDrive(std::size_t count, double start);
std::size_t continuousFixes(std::size_t asked);

}  // namespace bench_store
