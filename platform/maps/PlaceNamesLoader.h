#pragma once
#include <atomic>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/maps/PlaceIndex.h"

// The towns of the place-name data, read on a thread of their own: the whole
// list takes seconds to read and to sort by name, and the run loop must not
// wait for it. The first ask for a folder starts its reading; until that has
// ended the folder has no towns, and those who asked meanwhile are called
// back on the main run loop once it has (read or not).
//
// The readings are tied to the main run loop: closing it stops the loader,
// as its destructor does. A stopped loader gives up the readings under way,
// waits for their threads and reads nothing more.
class PlaceNamesLoader {
public:
    // Reads the folder's towns, giving up (nullptr) once `stopped` says so.
    using Reader = std::function<std::shared_ptr<const PlaceIndex>(const std::string& folder,
                                                                   const PlaceIndex::Stopped& stopped)>;

    // Reads with PlaceIndex::shared and makes the names ready for search.
    PlaceNamesLoader();
    explicit PlaceNamesLoader(Reader reader);
    // Stops: the threads of its readings must not outlive the loader.
    ~PlaceNamesLoader();
    PlaceNamesLoader(const PlaceNamesLoader&) = delete;
    PlaceNamesLoader& operator=(const PlaceNamesLoader&) = delete;

    // The loader of the application; setShared(nullptr) puts a fresh one in its place.
    static std::shared_ptr<PlaceNamesLoader> shared();
    static void setShared(std::shared_ptr<PlaceNamesLoader> loader);

    // Starts reading the folder's towns unless that was started before; an
    // empty folder has none.
    void startLoading(const std::string& folder);
    // The folder's towns once read; else nullptr, and when they are still
    // being read (the reading is started if need be), `whenRead` is called on
    // the main run loop once it has ended.
    std::shared_ptr<const PlaceIndex> towns(const std::string& folder, std::function<void()> whenRead = {});
    // Whether the folder's towns are being read (the reading is started if
    // need be); if so `whenRead` is called as towns() would.
    bool isLoading(const std::string& folder, std::function<void()> whenRead = {});
    // Blocks until every reading started so far has ended and posted its
    // call-backs to the run loop (tests).
    void waitUntilIdle();

private:
    struct Reading;
    std::shared_ptr<Reading> readingOf(const std::string& folder);
    void stop();

    Reader reader_;
    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<Reading>> readings_;
    std::vector<std::thread> threads_;
    std::shared_ptr<std::atomic<bool>> stopped_ = std::make_shared<std::atomic<bool>>(false);
    std::unique_ptr<RunLoop::WorkerTie> tie_;
};
