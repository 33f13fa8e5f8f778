/*
 * Prepares what the benchmarks run on: a store filled with made-up trips, and long lists of fixes.
 * A filled store is built once for each trip count and kept; each request then opens a fresh copy,
 * so changes made in a run do not reach the kept one. One container is open at a time, and opening
 * another closes it first. Trip contents follow from the trip's index, the trip count and the
 * recorded drive, with no random choice here.
 */
#include "bench/BenchStore.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <stdexcept>
#include <string>

#include "platform/data/NSPersistentContainer.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/RunLoop.h"
#include "platform/location/GpxTrackSource.h"
#include "store/AppCentral.h"
#include "store/AppDelegateStore.h"
#include "store/CatalogRecords.h"
#include "store/TableSupport.h"
#include "store/TripDataEx.h"
#include "store/repository/TripDataDBInterface.h"
#include "store/tables/MerchantDataTable.h"
#include "store/tables/TripRouteDataTable.h"
#include "store/tables/VehicleDataTable.h"

namespace fs = std::filesystem;

namespace bench_store {
namespace {
// Bumped whenever the made store changes, so a kept one of another make is not used.
constexpr int kStoreMake = 1;
constexpr int kRoutePointsPerTrip = 220;
constexpr double kYear = 365 * 86400.0;
// 2024-06-03 08:00 UTC, a Monday.
constexpr double kNow = 1717401600;

// The open container's delegate; null means that none is open.
std::shared_ptr<AppDelegateStore> delegate_;

int envInt(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::atoi(text) : fallback;
}

fs::path sharedTracks() {
    if (const char* shared = std::getenv("DRIVLO_SHARED")) return fs::path(shared) / "tracks";
    return fs::path(DRIVLO_SOURCE_DIR) / ".." / "shared" / "tracks";
}

// A value that yields no Decimal becomes a default one instead of stopping the build.
Decimal decimal(double value) { return Decimal::fromDouble(value).value_or(Decimal()); }

std::shared_ptr<PlaceData> placeAt(const CLLocation& fix, int trip, const char* end) {
    auto place = std::make_shared<PlaceData>();
    place->name_ = std::string(end) + " " + std::to_string(trip % 97);
    place->address_ = place->name_ + " Street, Delft";
    place->latitude_ = decimal(fix.coordinate().latitude);
    place->longitude_ = decimal(fix.coordinate().longitude);
    return place;
}

// Every part a trip can have: places, a route, a vehicle, some with merchants
// and expenses, in every mileage type.
void addTrip(TripDataDBInterface& repository, int i, int trips, const VehicleList& vehicles,
             const MerchantList& merchants) {
    // Mileage types go round with i % 4. Merchants below are also chosen by i % 4, so the trips
    // that have them are all Business ones.
    static const char* const types[] = {"Business", "Personal", "Medical", "Charity"};
    const auto& drive = recordedDrive();
    // Each trip takes a window of 220 fixes, begun 37 further on than the last. The modulus keeps
    // the window inside the drive: with 1000 fixes, trip 22 starts at 814 % 780 = 34. The drive
    // must be longer than one window.
    const size_t first = (size_t(i) * 37) % (drive.size() - kRoutePointsPerTrip);
    // Starts are spread evenly from three years before kNow to just under a day before it, so no
    // trip lies in the future. With 10000 trips they are about 9452 seconds apart.
    const double start = kNow - 3 * kYear + (3 * kYear - 86400) * i / trips;

    auto tripDataEx = std::make_shared<TripDataEx>();
    auto trip = std::make_shared<TripData>();
    trip->tripName_ = i % 3 ? "Client visit " + std::to_string(i % 11) : "";
    trip->trip_type_ = i % 5 ? "AutomaticTrip" : "ManualTrip";
    trip->statusType_ = "Completed";
    trip->startDate_ = NSDate::dateWithTimeIntervalSince1970(start);
    trip->endDate_ = NSDate::dateWithTimeIntervalSince1970(start + kRoutePointsPerTrip);
    // The distance comes from the index, from 1500 to 16462.5 metres, and is not measured on the
    // route stored below.
    trip->meters_ = decimal(1500.0 + i % 400 * 37.5);
    trip->startOdometer_ = decimal(10000 + i * 9.25);
    trip->endOdometer_ = decimal(10000 + i * 9.25 + 1);
    trip->mileageRate_ = types[i % 4];
    trip->notes_ = i % 7 ? "" : "Parking at the back";
    tripDataEx->tData_ = trip;
    tripDataEx->originPlaceData_ = placeAt(drive[first], i, "From");
    tripDataEx->destinationPlaceData_ = placeAt(drive[first + kRoutePointsPerTrip - 1], i, "To");
    tripDataEx->vehicleData_ = std::make_shared<VehicleData>(*vehicles[size_t(i) % vehicles.size()]);
    tripDataEx->consolidatedExpenseList_ = std::make_shared<ConsolidatedExpenseList>();
    // Every third trip has expenses: trip 0 gets one (Parking), trip 3 gets two (Parking and
    // Toll), trips 1 and 2 none.
    for (int e = 0; e < (i % 3 == 0 ? 1 + i % 2 : 0); ++e) {
        auto expense = std::make_shared<ExpenseData>();
        expense->date_ = NSDate::dateWithTimeIntervalSince1970(start + 60 * e);
        expense->categoryName_ = e ? "Toll" : "Parking";
        expense->iconIndex_ = e ? 1 : 13;
        expense->amount_ = decimal(2.5 + i % 20);
        tripDataEx->consolidatedExpenseList_->insertExpenseList_.push_back(expense);
    }
    tripDataEx->consolidatedMerchantList_ = std::make_shared<ConsolidatedMerchantList>();
    // Trip 4 gets merchant 4 alone; trip 8 gets merchants 8 and 9.
    if (i % 4 == 0) tripDataEx->consolidatedMerchantList_->insertMerchantList_.push_back(merchants[size_t(i) % merchants.size()]);
    if (i % 8 == 0) tripDataEx->consolidatedMerchantList_->insertMerchantList_.push_back(merchants[size_t(i + 1) % merchants.size()]);
    repository.save(tripDataEx);

    auto route = std::make_shared<TripRouteData>();
    // The route is tied to its trip by t_id_, which is not set in this function. It is read after
    // the save, so keep the route second.
    route->t_id_ = trip->t_id_;
    for (size_t p = first; p < first + kRoutePointsPerTrip; ++p) {
        auto location = std::make_shared<ZVLocation>();
        location->latitude_ = drive[p].coordinate().latitude;
        location->longitude_ = drive[p].coordinate().longitude;
        location->date_ = NSDate::dateWithTimeIntervalSince1970(start + double(p - first));
        route->locations_.push_back(std::move(location));
    }
    TripRouteDataTable().insert(route);
}

// Needs an open container. Vehicles and merchants go in first, and the objects their inserts
// return are what the trips refer to.
void makeStore(int trips) {
    std::fprintf(stderr, "Making a store of %d trips through the tables (kept for later runs)...\n", trips);
    VehicleList vehicles;
    for (const char* name : {"Golf", "Transit", "Model 3"}) {
        auto vehicle = std::make_shared<VehicleData>();
        vehicle->name_ = name;
        vehicle->make_ = "Make";
        vehicle->year_ = "2019";
        vehicle->vehicle_icon_index_ = 2;
        vehicle->odometer_ = Decimal(12000);
        vehicles.push_back(VehicleDataTable().insert(vehicle));
    }
    MerchantList merchants;
    for (int m = 0; m < 20; ++m) {
        auto merchant = std::make_shared<MerchantData>();
        merchant->name_ = "Merchant " + std::to_string(m);
        merchant->city_ = "Delft";
        merchant->phone_ = "+31 15 000 00" + std::to_string(m);
        merchants.push_back(MerchantDataTable().insert(merchant));
    }
    auto repository = std::make_shared<TripDataDBInterface>();
    for (int i = 0; i < trips;) {
        // A hundred trips to a transaction, as a user's years add up, only faster.
        StoreBatch batch;
        // The inner loop moves the outer counter on, so the last batch may be shorter: 250 trips
        // make batches of 100, 100 and 50.
        for (int end = std::min(trips, i + 100); i < end; ++i) addTrip(*repository, i, trips, vehicles, merchants);
        if (i % 1000 == 0) std::fprintf(stderr, "  %d trips\n", i);
    }
}
}  // namespace

int tripCount() { return envInt("DRIVLO_BENCH_TRIPS", 10000); }

double replayHours() {
    const char* text = std::getenv("DRIVLO_BENCH_HOURS");
    return text && *text ? std::atof(text) : 8.0;
}

// Kept stores and working copies both live below this directory, so a later run reuses a store
// only if it arrives at the same one.
fs::path scratchDir() {
    if (const char* dir = std::getenv("DRIVLO_BENCH_DIR"); dir && *dir) return dir;
    return fs::temp_directory_path() / "drivlo-bench";
}

double storeNow() { return kNow; }

// The order matters: the old store is closed while its delegate still exists, and the home, clock
// and fresh singletons are in place before the new delegate is made. The virtual clock is set back
// to kNow, so work in each opened container begins at the same moment.
void openContainer(const fs::path& home) {
    closeContainer();
    fs::create_directories(home);
    setenv("DRIVLO_HOME", home.c_str(), 1);
    Clock::setCurrent(std::make_shared<VirtualClock>(kNow));
    RunLoop::resetMain();
    NSUserDefaults::resetStandardUserDefaults();
    AppCentral::resetInstance();
    delegate_ = std::make_shared<AppDelegateStore>();
    AppCentral::instance().setContext(delegate_->persistentContainer()->viewContext());
    AppCentral::instance().setDelegate(delegate_);
}

// Does nothing when no container is open, so callers need not check. Changes are saved before the
// store closes, and the delegate is let go last because both steps go through it.
void closeContainer() {
    if (!delegate_) return;
    delegate_->saveContext();
    delegate_->closeStore();
    AppCentral::resetInstance();
    NSUserDefaults::resetStandardUserDefaults();
    delegate_.reset();
}

std::shared_ptr<AppDelegateStore> delegate() { return delegate_; }

// Needs an open container, as delegate_ is null otherwise.
fs::path storeFile() { return delegate_->persistentContainer()->storeURL(); }

fs::path copyOfStore(int trips, const std::string& name) {
    const fs::path kept = scratchDir() / ("store-" + std::to_string(trips) + "-make" + std::to_string(kStoreMake));
    // The marker is written only after the finished store is closed. A build that was interrupted
    // leaves none, so its remains are removed and the store is made again. Trip count and make are
    // in the directory's name: 10000 trips give "store-10000-make1".
    if (!fs::exists(kept / "complete")) {
        fs::remove_all(kept);
        openContainer(kept / "home");
        makeStore(trips);
        closeContainer();
        std::ofstream(kept / "complete") << trips << " trips\n";
    }
    const fs::path home = scratchDir() / "work" / name;
    // The open container may be an earlier copy of the same name, so it is closed before its files
    // are deleted.
    closeContainer();
    fs::remove_all(home);
    fs::create_directories(home);
    fs::copy(kept / "home", home, fs::copy_options::recursive);
    openContainer(home);
    return home;
}

const std::vector<CLLocation>& recordedDrive() {
    // Near Delft, one fix a second for 59 minutes of continuous driving.
    static const std::vector<CLLocation> fixes = [] {
        auto source = GpxTrackSource::fromFile(sharedTracks() / "gpsbabel_sbn-v13.gpx");
        // Loaded once and shared by later calls. The minimum also keeps the modulus in addTrip
        // well above zero.
        if (source->fixes().size() < 1000) throw std::runtime_error("the recorded drive is missing");
        return source->fixes();
    }();
    return fixes;
}

std::vector<CLLocation> longDrive(double hours, double start) {
    const auto& drive = recordedDrive();
    std::vector<CLLocation> fixes;
    const auto count = size_t(hours * 3600);
    fixes.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        // There and back again, so the road never jumps.
        const size_t lap = i / drive.size(), k = i % drive.size();
        // Odd laps run backwards. With a drive of 1000 fixes, i = 999 and i = 1000 both give index
        // 999, so the vehicle stands for one second at the turn; i = 1999 and i = 2000 do the same
        // at index 0.
        const auto& fix = drive[lap % 2 ? drive.size() - 1 - k : k];
        fixes.push_back(fix.withTimestamp(NSDate::dateWithTimeIntervalSince1970(start + double(i))));
    }
    return fixes;
}

std::vector<CLLocation> continuousDrive(std::size_t count, double start) {
    // Near Delft, where the recorded drive is: a ring of 3 km radius.
    constexpr double kLatitude = 52.0, kLongitude = 4.36, kRadius = 3000, kSpeed = 15;
    constexpr double kMetresPerDegree = 111320;
    // A degree of longitude shrinks with the cosine of the latitude, to about 68.5 km here.
    // Without this the ring would be squeezed from east to west.
    const double perLongitude = kMetresPerDegree * std::cos(kLatitude * std::numbers::pi / 180);
    std::vector<CLLocation> fixes;
    fixes.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Distance along the ring divided by its radius gives radians: 0.005 a second, so one
        // round takes about 1257 fixes. Unlike the recorded drive, the path has no turning points,
        // however many fixes are asked for.
        const double angle = kSpeed * double(i) / kRadius;
        const CLLocationCoordinate2D at{kLatitude + kRadius * std::sin(angle) / kMetresPerDegree,
                                        kLongitude + kRadius * std::cos(angle) / perLongitude};
        const double course = std::fmod(360 - angle * 180 / std::numbers::pi, 360);
        fixes.emplace_back(at, 0, 5, -1, course, kSpeed, NSDate::dateWithTimeIntervalSince1970(start + double(i)));
    }
    return fixes;
}

// The count goes with the square of the hours: at the default 8 it is as asked, at 4 a quarter of
// it, so 100000 becomes 25000. At least one fix is left.
std::size_t continuousFixes(std::size_t asked) {
    const double scale = replayHours() / 8;
    return std::max<std::size_t>(1, std::size_t(double(asked) * scale * scale));
}

}  // namespace bench_store
