#include "platform/maps/RoutinoDirectionsProvider.h"

#include <routino.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <optional>
#include <vector>

#include "platform/foundation/SystemLog.h"
#include "platform/maps/ChildProcessCall.h"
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

CLLocationCoordinate2D coordinateOf(const std::shared_ptr<MKMapItem>& item) {
    return item && item->placemark ? item->placemark->coordinate : CLLocationCoordinate2D{};
}

// The car profile from the profiles file `path`, read again only when another
// file is asked for (reading one frees the profiles of the last). Under routinoMutex.
Routino_Profile* carProfile(const std::string& path) {
    static std::string loaded;
    if (loaded != path) {
        if (!loaded.empty()) Routino_FreeXMLProfiles();
        loaded.clear();
        if (Routino_ParseXMLProfiles(path.c_str()) != 0) return nullptr;
        loaded = path;
    }
    return Routino_GetProfile(kProfile);
}

double degrees(float radians) { return radians * 180.0 / std::numbers::pi; }

// Long enough for a route across a country's database.
constexpr std::chrono::minutes kRouteLimit{2};

// What the router answers for one request, carried out of the child that
// computed it: an error code (0 for a route), the router's error number, the
// length in kilometres and the route's points in degrees.
struct RouteReply {
    std::int32_t code = 0;
    std::int32_t routinoError = 0;
    double kilometres = 0;
    std::vector<std::pair<double, double>> points;

    std::string bytes() const {
        std::string out;
        auto put = [&out](const auto& value) { out.append(reinterpret_cast<const char*>(&value), sizeof value); };
        put(code);
        put(routinoError);
        put(kilometres);
        for (const auto& [latitude, longitude] : points) {
            put(latitude);
            put(longitude);
        }
        return out;
    }

    static std::optional<RouteReply> from(const std::string& bytes) {
        constexpr std::size_t kHead = 2 * sizeof(std::int32_t) + sizeof(double), kPoint = 2 * sizeof(double);
        if (bytes.size() < kHead || (bytes.size() - kHead) % kPoint != 0) return std::nullopt;
        RouteReply reply;
        std::size_t at = 0;
        auto take = [&](auto& value) {
            std::memcpy(&value, bytes.data() + at, sizeof value);
            at += sizeof value;
        };
        take(reply.code);
        take(reply.routinoError);
        take(reply.kilometres);
        while (at < bytes.size()) {
            double latitude = 0, longitude = 0;
            take(latitude);
            take(longitude);
            reply.points.emplace_back(latitude, longitude);
        }
        return reply;
    }
};

}  // namespace

struct RoutinoDirectionsProvider::Engine {
    Routino_Database* database = nullptr;
    Routino_Profile* profile = nullptr;
    Routino_Translation* translation = nullptr;
    std::string folder;
    std::string profiles;  // the file the car profile comes from
    std::string problem;   // why there is no engine

    explicit Engine(const std::string& folder) : folder(folder) {
        namespace fs = std::filesystem;
        std::error_code error;
        // The router reads its files whole and trusts their counts: they are
        // checked first, so a damaged one is refused rather than read.
        problem = RoadDatabaseCheck::problemWithFolder(folder);
        if (!problem.empty()) return;
        const auto ownProfiles = fs::path(folder) / "profiles.xml";
        profiles = kInstalledProfiles;
        if (fs::symlink_status(ownProfiles, error).type() != fs::file_type::not_found) {
            if (auto why = RoadDatabaseCheck::problemWithFileType(folder, ownProfiles.string()); !why.empty()) {
                problem = "the car profiles in " + folder + " cannot be read: profiles.xml " + why;
                return;
            }
            profiles = ownProfiles.string();
        }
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

    // The router's work for one request, in the child process: it follows the
    // records of the files, which no check before could vouch for.
    RouteReply computeRoute(CLLocationCoordinate2D from, CLLocationCoordinate2D to) const {
        RouteReply reply;
        Routino_Waypoint* waypoints[2] = {Routino_FindWaypoint(database, profile, from.latitude, from.longitude),
                                          Routino_FindWaypoint(database, profile, to.latitude, to.longitude)};
        if (!waypoints[0] || !waypoints[1]) {
            reply.code = MKErrorPlacemarkNotFound;
        } else if (Routino_Output* output =
                       Routino_CalculateRoute(database, profile, translation, waypoints, 2,
                                              ROUTINO_ROUTE_QUICKEST | ROUTINO_ROUTE_LIST_TEXT_ALL, nullptr)) {
            for (Routino_Output* point = output; point; point = point->next) {
                reply.points.emplace_back(degrees(point->lat), degrees(point->lon));
                reply.kilometres = point->dist;
            }
            Routino_DeleteRoute(output);
        } else {
            reply.routinoError = Routino_errno;
            reply.code = Routino_errno >= ROUTINO_ERROR_NO_ROUTE_1 ? MKErrorDirectionsNotFound : MKErrorServerFailure;
        }
        std::free(waypoints[0]);
        std::free(waypoints[1]);
        return reply;
    }

    // Runs the request in a child process; a child that crashes or never ends
    // leaves the database refused (`problem`), told once.
    std::pair<std::shared_ptr<MKDirectionsResponse>, std::shared_ptr<NSError>> route(
        CLLocationCoordinate2D from, CLLocationCoordinate2D to, const std::function<bool()>& abandon) {
        // Another engine may have read other profiles since.
        profile = carProfile(profiles);
        if (!profile || Routino_ValidateProfile(database, profile) != ROUTINO_ERROR_NONE)
            return {nullptr, failure(MKErrorServerFailure, "The car profile cannot be used.")};
        const auto outcome = ChildProcessCall::run([&] { return computeRoute(from, to).bytes(); }, kRouteLimit, abandon);
        using End = ChildProcessCall::Outcome::End;
        std::optional<RouteReply> reply;
        switch (outcome.end) {
        case End::Finished:
            reply = RouteReply::from(outcome.output);
            if (!reply) refuse("the router gave no readable answer");
            break;
        case End::Crashed:
            refuse(outcome.signal ? "the router stopped on signal " + std::to_string(outcome.signal)
                                  : std::string("the router stopped on a fault"));
            break;
        case End::TimedOut:
            refuse("the router did not finish a route");
            break;
        case End::Abandoned:
            return {nullptr, nullptr};  // a stopped provider answers nothing more
        case End::CannotStart:
            return {nullptr, failure(MKErrorServerFailure, "The router cannot be started.")};
        }
        if (!reply) return {nullptr, failure(MKErrorRoutingNotSetUp, "Road routing is not set up: " + problem)};
        switch (reply->code) {
        case 0:
            break;
        case MKErrorPlacemarkNotFound:
            return {nullptr, failure(MKErrorPlacemarkNotFound, "No road for cars is near a place.")};
        case MKErrorDirectionsNotFound:
            return {nullptr, failure(MKErrorDirectionsNotFound, "No road joins the places.")};
        default:
            return {nullptr,
                    failure(MKErrorServerFailure, "The router failed (" + std::to_string(reply->routinoError) + ").")};
        }
        auto path = std::make_shared<GMSMutablePath>();
        for (const auto& [latitude, longitude] : reply->points) path->addLatitude(latitude, longitude);
        auto response = std::make_shared<MKDirectionsResponse>();
        response->routes.push_back(std::make_shared<MKRoute>(MKRoute{reply->kilometres * 1000, std::move(path)}));
        return {std::move(response), nullptr};
    }

    void refuse(const std::string& why) {
        problem = "the road database in " + folder + " is damaged: " + why;
        SystemLog::write("Road routing is not set up: " + problem);
    }
};

RoutinoDirectionsProvider::RoutinoDirectionsProvider(std::string databaseFolder)
    : folder_(std::move(databaseFolder)),
      worker_([this] { run(); }),
      tie_(RunLoop::main().tieWorker([this] { stop(); })) {}

RoutinoDirectionsProvider::~RoutinoDirectionsProvider() {
    tie_.reset();
    stop();
    std::lock_guard lock(routinoMutex());
    engine_.reset();
}

void RoutinoDirectionsProvider::stop() {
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
    const auto from = coordinateOf(request.source), to = coordinateOf(request.destination);
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        jobs_.push_back([this, from, to, answer = std::move(answer)] {
            std::unique_lock lock(routinoMutex());
            if (!engine_) {
                engine_ = std::make_unique<Engine>(folder_);
                if (!engine_->ready()) SystemLog::write("Road routing is not set up: " + engine_->problem);
            }
            if (!engine_->ready()) {
                lock.unlock();
                answer(nullptr, failure(MKErrorRoutingNotSetUp, "Road routing is not set up: " + engine_->problem));
                return;
            }
            auto [response, error] = engine_->route(from, to, [this] {
                std::lock_guard stopping(mutex_);
                return stopping_;
            });
            lock.unlock();
            if (!response && !error) return;
            answer(std::move(response), std::move(error));
        });
    }
    changed_.notify_all();
}

void RoutinoDirectionsProvider::waitUntilIdle() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void RoutinoDirectionsProvider::run() {
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) return;
        auto job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        lock.unlock();
        job();
        lock.lock();
        busy_ = false;
        changed_.notify_all();
    }
}
