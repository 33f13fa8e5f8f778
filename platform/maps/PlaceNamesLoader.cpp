/*
 * Reads a folder's towns on a worker thread and gives the same result to those who ask for that
 * folder. An ask goes through readingOf, which finds the folder's Reading or starts one. The
 * thread sets the shared future first and then posts tell to the main run loop, where the waiting
 * callbacks run. Stopping sets a flag that the threads share and then joins them; readings that
 * had ended can still be asked for.
 */
#include "platform/maps/PlaceNamesLoader.h"

#include <chrono>
#include <utility>

#include "platform/foundation/Dispatch.h"

struct PlaceNamesLoader::Reading {
    std::shared_future<std::shared_ptr<const PlaceIndex>> towns;
    std::mutex mutex;
    std::vector<std::function<void()>> waiting;
    bool told = false;  // the waiting were called

    bool ended() const { return towns.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }
    // Whether the reading is still going on; if so `whenRead` waits for its end.
    bool await(std::function<void()> whenRead) {
        if (ended()) return false;
        if (!whenRead) return true;
        std::lock_guard lock(mutex);
        // The reading may end and tell may run between the test above and the lock. A callback
        // added after that would stay uncalled, so the caller is sent to the finished towns
        // instead.
        if (told) return false;
        waiting.push_back(std::move(whenRead));
        return true;
    }
    // On the main run loop, once the towns were set.
    void tell() {
        std::vector<std::function<void()>> calls;
        {
            std::lock_guard lock(mutex);
            told = true;
            calls.swap(waiting);
        }
        // The mutex is free again here, so a slow callback does not hold up another thread in
        // await.
        for (const auto& call : calls) call();
    }
};

namespace {

std::shared_ptr<const PlaceIndex> readAndSort(const std::string& folder, const PlaceIndex::Stopped& stopped) {
    std::string error;  // the geocoder says in the log why there are no place names
    auto index = PlaceIndex::shared(folder, &error, stopped);
    if (index && !index->prepareNameSearch(stopped)) return nullptr;
    return index;
}

std::mutex sharedMutex;
std::shared_ptr<PlaceNamesLoader>& installed() {
    static auto loader = std::make_shared<PlaceNamesLoader>();
    return loader;
}

}  // namespace

PlaceNamesLoader::PlaceNamesLoader() : PlaceNamesLoader(readAndSort) {}

PlaceNamesLoader::PlaceNamesLoader(Reader reader)
    : reader_(std::move(reader)), tie_(RunLoop::main().tieWorker([this] { stop(); })) {}

PlaceNamesLoader::~PlaceNamesLoader() {
    tie_.reset();
    stop();
}

// The flag goes first because the readers poll it; joining before that would wait out the whole
// reading.
void PlaceNamesLoader::stop() {
    *stopped_ = true;
    waitUntilIdle();
}

std::shared_ptr<PlaceNamesLoader> PlaceNamesLoader::shared() {
    std::lock_guard lock(sharedMutex);
    return installed();
}

void PlaceNamesLoader::setShared(std::shared_ptr<PlaceNamesLoader> loader) {
    std::shared_ptr<PlaceNamesLoader> previous;  // let go outside the lock: it waits for its readings
    // Locals are destroyed in reverse order, so this lock is released before `previous` lets go of
    // the old loader.
    std::lock_guard lock(sharedMutex);
    previous = std::exchange(installed(), loader ? std::move(loader) : std::make_shared<PlaceNamesLoader>());
}

std::shared_ptr<PlaceNamesLoader::Reading> PlaceNamesLoader::readingOf(const std::string& folder) {
    if (folder.empty()) return nullptr;
    std::lock_guard lock(mutex_);
    auto& reading = readings_[folder];
    if (reading) return reading;
    // The lookup has already put an empty entry in the map, so a refused reading takes it out
    // again. stop sets the flag before it locks mutex_, so a thread started just before is still
    // found and joined.
    if (*stopped_) {
        readings_.erase(folder);
        return nullptr;
    }
    reading = std::make_shared<Reading>();
    auto promise = std::make_shared<std::promise<std::shared_ptr<const PlaceIndex>>>();
    reading->towns = promise->get_future().share();
    threads_.emplace_back([reader = reader_, folder, promise, reading, stopped = stopped_] {
        promise->set_value(reader(folder, [&stopped] { return stopped->load(); }));
        // The towns are there before anyone is told.
        dispatch_async_main([reading] { reading->tell(); });
    });
    return reading;
}

void PlaceNamesLoader::startLoading(const std::string& folder) { readingOf(folder); }

std::shared_ptr<const PlaceIndex> PlaceNamesLoader::towns(const std::string& folder, std::function<void()> whenRead) {
    auto reading = readingOf(folder);
    if (!reading || reading->await(std::move(whenRead))) return nullptr;
    return reading->towns.get();
}

bool PlaceNamesLoader::isLoading(const std::string& folder, std::function<void()> whenRead) {
    auto reading = readingOf(folder);
    return reading && reading->await(std::move(whenRead));
}

void PlaceNamesLoader::waitUntilIdle() {
    // A reading's thread ends after it told the run loop.
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(mutex_);
        // Joining happens outside the lock, so other threads can go on asking; a reading started
        // after the swap is not waited for.
        threads.swap(threads_);
    }
    for (auto& thread : threads) thread.join();
}
