/*
 * Queues route requests and works them off on a worker thread, which builds the routing engine at
 * the first job and keeps it for later ones. Two locks divide the state: mutex_ guards the queue
 * and its flags, while routinoMutex() guards the router's globals and is held while an engine is
 * built, used or destroyed. A request becomes a closure over two coordinates and the answer; run()
 * takes it from the queue, and the closure asks the engine, releases the router lock and then
 * answers. Stopping empties the queue and joins the worker before the engine is destroyed.
 */
#include "platform/maps/RoutinoDirectionsProvider.h"

#include <routino.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>

#include "platform/foundation/SystemLog.h"
#include "platform/maps/MKDirections.h"
#include "platform/maps/RoadDatabaseCheck.h"

namespace {

constexpr const char* kInstalledProfiles = "/usr/share/routino/profiles.xml";
constexpr const char* kProfile = "motorcar";

// The router keeps its profiles, translations and last error in globals.
std::mutex& routinoMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<NSError> failure(long code, const std::string& why) {
    return NSError::errorWithDomain(MKErrorDomain, code, why);
}

// A missing item or placemark gives a default-made coordinate, not an error, so the request still
// goes ahead.
CLLocationCoordinate2D coordinateOf(const std::shared_ptr<MKMapItem>& item) {
    return item && item->placemark ? item->placemark->coordinate : CLLocationCoordinate2D{};
}

// The car profile from the profiles file `path`, read again only when another
// file is asked for (reading one frees the profiles of the last). Under routinoMutex.
Routino_Profile* carProfile(const std::string& path) {
    static std::string loaded;
    if (loaded != path) {
        if (!loaded.empty()) Routino_FreeXMLProfiles();
        // Forgotten before the new file is parsed: if parsing fails, the next call parses again
        // and does not free the old profiles twice.
        loaded.clear();
        if (Routino_ParseXMLProfiles(path.c_str()) != 0) return nullptr;
        loaded = path;
    }
    return Routino_GetProfile(kProfile);
}

double degrees(float radians) { return radians * 180.0 / std::numbers::pi; }

}  // namespace

struct RoutinoDirectionsProvider::Engine {
    Routino_Database* database = nullptr;
    Routino_Profile* profile = nullptr;
    Routino_Translation* translation = nullptr;
    std::string profiles;  // the file the car profile comes from
    std::string problem;   // why there is no engine

    explicit Engine(const std::string& folder) {
        namespace fs = std::filesystem;
        std::error_code error;
        // The router maps its files and trusts every count and index in them:
        // they are checked first, so a damaged one is refused rather than read.
        problem = RoadDatabaseCheck::problemWithFolder(folder);
        if (!problem.empty()) return;
        const auto ownProfiles = fs::path(folder) / "profiles.xml";
        profiles = kInstalledProfiles;
        // symlink_status does not follow links, so a dangling profiles.xml counts as present and
        // goes through the check instead of silently giving way to the installed file.
        if (fs::symlink_status(ownProfiles, error).type() != fs::file_type::not_found) {
            // Read whole by the router, so never a FIFO.
            if (auto why = RoadDatabaseCheck::problemWithFileType(folder, ownProfiles.string(), true);
                !why.empty()) {
                problem = "the car profiles in " + folder + " cannot be read: profiles.xml " + why;
                return;
            }
            profiles = ownProfiles.string();
        }
        // The profile belongs to the router's loaded set, not to this engine. Loading another file
        // frees it, which is why route() fetches it again and the destructor leaves it alone.
        profile = carProfile(profiles);
        translation = Routino_GetTranslation(nullptr);  // built in; the texts are not used
        database = Routino_LoadDatabase(folder.c_str(), nullptr);
        if (!profile) problem = "no car profile (\"motorcar\") in " + profiles;
        else if (!database) problem = "the road database in " + folder + " cannot be read";
        else if (Routino_ValidateProfile(database, profile) != ROUTINO_ERROR_NONE)
            problem = "the road database in " + folder + " does not suit the car profile";
    }
    ~Engine() {
        if (database) Routino_UnloadDatabase(database);
    }
    bool ready() const { return problem.empty(); }

    std::pair<std::shared_ptr<MKDirectionsResponse>, std::shared_ptr<NSError>> route(CLLocationCoordinate2D from,
                                                                                     CLLocationCoordinate2D to) {
        // Another engine may have read other profiles since.
        profile = carProfile(profiles);
        // The profile may have just been read afresh, so it is matched against this database again
        // before use.
        if (!profile || Routino_ValidateProfile(database, profile) != ROUTINO_ERROR_NONE)
            return {nullptr, failure(MKErrorServerFailure, "The car profile cannot be used.")};
        Routino_Waypoint* waypoints[2] = {Routino_FindWaypoint(database, profile, from.latitude, from.longitude),
                                          Routino_FindWaypoint(database, profile, to.latitude, to.longitude)};
        std::shared_ptr<NSError> error;
        Routino_Output* output = nullptr;
        if (!waypoints[0] || !waypoints[1]) {
            error = failure(MKErrorPlacemarkNotFound, "No road for cars is near a place.");
        } else {
            output = Routino_CalculateRoute(database, profile, translation, waypoints, 2,
                                            ROUTINO_ROUTE_QUICKEST | ROUTINO_ROUTE_LIST_TEXT_ALL, nullptr);
            // Routino_errno is one of the router's globals, so it is read here, still under
            // routinoMutex() and before another router call can change it. Codes from
            // ROUTINO_ERROR_NO_ROUTE_1 upwards mean that the search found no way through.
            if (!output)
                error = Routino_errno >= ROUTINO_ERROR_NO_ROUTE_1
                            ? failure(MKErrorDirectionsNotFound, "No road joins the places.")
                            : failure(MKErrorServerFailure, "The router failed (" + std::to_string(Routino_errno) + ").");
        }
        // Reached after success and after both kinds of failure; free() ignores null, so a
        // waypoint that was not found needs no test.
        std::free(waypoints[0]);
        std::free(waypoints[1]);
        if (error) return {nullptr, error};
        auto path = std::make_shared<GMSMutablePath>();
        double kilometres = 0;
        // Each point's dist is the running total from the start, so it is assigned and not added:
        // points at 0, 1.2 and 3.5 km leave 3.5, which becomes 3500 metres in the route.
        for (Routino_Output* point = output; point; point = point->next) {
            path->addLatitude(degrees(point->lat), degrees(point->lon));
            kilometres = point->dist;
        }
        Routino_DeleteRoute(output);
        auto response = std::make_shared<MKDirectionsResponse>();
        response->routes.push_back(std::make_shared<MKRoute>(MKRoute{kilometres * 1000, std::move(path)}));
        return {std::move(response), nullptr};
    }
};

// The thread may enter run() before this constructor ends. It relies on the lock, queue and flags
// being declared before worker_, since members are built in the order of their declaration.
RoutinoDirectionsProvider::RoutinoDirectionsProvider(std::string databaseFolder)
    : folder_(std::move(databaseFolder)),
      worker_([this] { run(); }),
      tie_(RunLoop::main().tieWorker([this] { stop(); })) {}

RoutinoDirectionsProvider::~RoutinoDirectionsProvider() {
    // The tie goes first, while everything its callback touches still exists. After stop() the
    // worker has ended, so only the router lock is needed to release the engine.
    tie_.reset();
    stop();
    std::lock_guard lock(routinoMutex());
    engine_.reset();
}

// Runs from the tie or the destructor; a second call finds nothing to join. It must not run on the
// worker, which cannot join itself, and it waits for a job already under way.
void RoutinoDirectionsProvider::stop() {
    // Declared outside the locked block so that the dropped closures, and the answers they hold,
    // are destroyed after mutex_ is released.
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        dropped.swap(jobs_);
    }
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void RoutinoDirectionsProvider::calculateDirections(const MKDirectionsRequest& request, MKDirectionsHandler answer) {
    // Read on the caller's thread, so the job does not need the request to outlive this call.
    const auto from = coordinateOf(request.source), to = coordinateOf(request.destination);
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        jobs_.push_back([this, from, to, answer = std::move(answer)] {
            std::unique_lock lock(routinoMutex());
            // An engine that failed is kept too, so its folder is checked and logged once and
            // later requests get the same problem back.
            if (!engine_) {
                engine_ = std::make_unique<Engine>(folder_);
                if (!engine_->ready()) SystemLog::write("Road routing is not set up: " + engine_->problem);
            }
            if (!engine_->ready()) {
                lock.unlock();
                answer(nullptr, failure(MKErrorRoutingNotSetUp, "Road routing is not set up: " + engine_->problem));
                return;
            }
            auto [response, error] = engine_->route(from, to);
            // Released before answering, so a slow handler does not hold up other providers that
            // need the router.
            lock.unlock();
            answer(std::move(response), std::move(error));
        });
    }
    // The worker and the callers of waitUntilIdle() share this condition; waking just one thread
    // could pick a waiter and leave the worker asleep.
    changed_.notify_all();
}

void RoutinoDirectionsProvider::waitUntilIdle() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough, because run() removes a job before running it. Calling this
    // from an answer would wait forever, as busy_ is still set then.
    changed_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void RoutinoDirectionsProvider::run() {
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        // Tested before the queue is used, so stopping takes precedence over waiting jobs.
        if (stopping_) return;
        auto job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        // The job runs unlocked, so new requests can be queued and stop() can set its flag
        // meanwhile.
        lock.unlock();
        job();
        lock.lock();
        busy_ = false;
        changed_.notify_all();
    }
}
