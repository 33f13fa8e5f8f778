#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "platform/maps/DirectionsProvider.h"

class RoutinoDirectionsProvider;

// Road distances from the map's own extract, with no set-up beyond it: the
// road database is made from the extract with Routino's planetsplitter, run
// in the background (ProgramRun) into a folder of its own in `cachesFolder`,
// and kept there until the extract's size or time changes. Routes come from
// it (RoutinoDirectionsProvider) once it is made; until then, and when it
// cannot be made, every request is answered MKErrorRoutingNotSetUp, and
// state() and failure() say why. A start finding the database made from the
// extract as it is now routes at once. Quitting stops planetsplitter; the
// next start makes the database again. Main thread only, but for the answers.
class MapRoadDataProvider : public DirectionsProvider {
public:
    enum class State { Preparing, Ready, Failed };

    MapRoadDataProvider(std::filesystem::path extract, std::filesystem::path cachesFolder);
    ~MapRoadDataProvider() override;
    MapRoadDataProvider(const MapRoadDataProvider&) = delete;
    MapRoadDataProvider& operator=(const MapRoadDataProvider&) = delete;

    void calculateDirections(const MKDirectionsRequest& request, MKDirectionsHandler answer) override;

    State state() const { return state_; }
    const std::filesystem::path& extract() const { return extract_; }
    // Why the road database could not be made, in words for a person; empty unless Failed.
    const std::string& failure() const { return failure_; }
    // The folder the road database of `extract` is kept in: one per extract.
    static std::filesystem::path databaseFolderFor(const std::filesystem::path& extract,
                                                   const std::filesystem::path& cachesFolder);
    // Blocks until every request given to the router so far is answered.
    void waitUntilIdle();

private:
    void prepare();
    void finish(const std::string& failure);

    const std::filesystem::path extract_, folder_;
    State state_ = State::Preparing;
    std::string failure_;
    std::shared_ptr<RoutinoDirectionsProvider> router_;
    // Let go with the provider: a preparation ending later changes nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
