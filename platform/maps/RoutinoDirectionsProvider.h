#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/foundation/RunLoop.h"
#include "platform/maps/DirectionsProvider.h"

// Road routes for a car from an embedded router (Routino) over a database
// prepared with planetsplitter from an OpenStreetMap extract. The database is
// opened at the first request; routes are the quickest by the "motorcar"
// profile (the folder's own profiles.xml when it has one, else the one Routino
// installs). Requests run one at a time on a thread of the provider's own, so
// the run loop never waits for the router; answers come from that thread.
// That thread is tied to the main run loop: closing it stops the provider as
// its destructor does, and a stopped provider answers nothing more.
// The files are checked before the router opens them (RoadDatabaseCheck): a
// damaged database is told once in the log and answered as no routing set up.
//
// A place with no road for cars near it is MKErrorPlacemarkNotFound, places
// the roads do not join are MKErrorDirectionsNotFound, and a folder without a
// usable database is MKErrorRoutingNotSetUp, with the reason in the log.
class RoutinoDirectionsProvider : public DirectionsProvider {
public:
    explicit RoutinoDirectionsProvider(std::string databaseFolder);
    // Finishes the request being routed, drops the others unanswered.
    ~RoutinoDirectionsProvider() override;
    RoutinoDirectionsProvider(const RoutinoDirectionsProvider&) = delete;
    RoutinoDirectionsProvider& operator=(const RoutinoDirectionsProvider&) = delete;

    void calculateDirections(const MKDirectionsRequest& request, MKDirectionsHandler answer) override;

    // Blocks until every request given so far has been answered.
    void waitUntilIdle();

private:
    struct Engine;
    void run();
    void stop();

    std::string folder_;
    std::unique_ptr<Engine> engine_;  // the worker's only
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread worker_;
    std::unique_ptr<RunLoop::WorkerTie> tie_;
};
