#include "platform/foundation/RunLoop.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "platform/foundation/Clock.h"
#include "platform/foundation/NSTimer.h"
#include "platform/foundation/RunLoopActivity.h"

namespace {
VirtualClock* virtualClock() { return Clock::current().asVirtualClock(); }

// A sleeping run wakes at least this often, so a huge deadline never
// overflows the wait and a clock change is noticed.
constexpr double kLongestSleep = 60;
}  // namespace

RunLoop& RunLoop::main() {
    // Never destroyed: blocks still pending at exit may refer to other
    // process-wide objects whose destruction order is unknown.
    static RunLoop* loop = new RunLoop();
    return *loop;
}

void RunLoop::resetMain() { main().clear(); }

// Under the tie's lock, so that an owner letting go of the tie waits for it.
void RunLoop::stopWorker(WorkerTie::State& worker) {
    std::lock_guard lock(worker.mutex);
    auto stop = std::move(worker.stop);
    worker.stop = nullptr;
    if (stop) stop();
}

void RunLoop::dropEntries(std::map<Key, Entry>& entries) {
    for (auto& [key, entry] : entries)
        if (entry.timer) entry.timer->drop();
    entries.clear();
}

RunLoop::WorkerTie::~WorkerTie() {
    std::lock_guard lock(state_->mutex);
    state_->stop = nullptr;
}

std::unique_ptr<RunLoop::WorkerTie> RunLoop::tieWorker(std::function<void()> stop) {
    auto state = std::make_shared<WorkerTie::State>();
    state->stop = std::move(stop);
    bool closed = false;
    {
        std::lock_guard lock(mutex_);
        closed = closed_;
        if (!closed) {
            std::erase_if(workers_, [](const auto& worker) { return worker.expired(); });
            workers_.push_back(state);
        }
    }
    std::unique_ptr<WorkerTie> tie(new WorkerTie(state));
    if (closed) stopWorker(*state);
    return tie;
}

void RunLoop::close() {
    std::map<Key, Entry> dropped;
    std::vector<std::shared_ptr<WorkerTie::State>> workers;
    {
        std::lock_guard lock(mutex_);
        if (closed_) return;
        closed_ = true;
        stopRequested_ = true;
        ++changes_;
        dropped.swap(pending_);
        spareNodes_.clear();
        for (const auto& worker : workers_)
            if (auto state = worker.lock()) workers.push_back(std::move(state));
        workers_.clear();
    }
    wake_.notify_all();
    // What the workers post while they stop is dropped as it comes.
    for (const auto& worker : workers) stopWorker(*worker);
    dropEntries(dropped);
}

void RunLoop::post(std::function<void()> block) {
    // Checked before the clock is read: at exit the clock may be gone.
    if (!block || isClosed()) return;
    schedule(Clock::current().now(), Lane::Work, nextOrder(), Entry{std::move(block), nullptr});
}

void RunLoop::postAfter(double seconds, std::function<void()> block) {
    if (!block || isClosed()) return;
    double delay = seconds > 0 ? seconds : 0;  // also turns NaN into 0
    schedule(Clock::current().now() + delay, Lane::Work, nextOrder(), Entry{std::move(block), nullptr});
}

RunLoop::Key RunLoop::postInputAt(double instant, std::function<void()> block) {
    if (isClosed()) return Key{instant, Lane::Input, nextOrder()};
    const double now = Clock::current().now();
    const double due = instant > now ? instant : now;  // also turns NaN into now
    return schedule(due, Lane::Input, nextOrder(), Entry{std::move(block), nullptr});
}

std::uint64_t RunLoop::nextOrder() {
    std::lock_guard lock(mutex_);
    return nextOrder_++;
}

RunLoop::Key RunLoop::schedule(double due, Lane lane, std::uint64_t order, Entry entry) {
    const Key key{due, lane, order};
    {
        std::unique_lock lock(mutex_);
        if (closed_) {
            lock.unlock();
            // Let go here, outside the lock (its captures may post in their destructors).
            if (entry.timer) entry.timer->drop();
            return key;
        }
        if (spareNodes_.empty()) {
            pending_.emplace(key, std::move(entry));
        } else {
            auto node = std::move(spareNodes_.back());
            spareNodes_.pop_back();
            node.key() = key;
            node.mapped() = std::move(entry);
            pending_.insert(std::move(node));
        }
        ++changes_;
    }
    wake_.notify_all();
    return key;
}

void RunLoop::cancel(const Key& key) {
    decltype(pending_)::node_type node;
    {
        std::lock_guard lock(mutex_);
        auto it = pending_.find(key);
        if (it != pending_.end()) node = pending_.extract(it);
    }
    // `node` is destroyed here, outside the lock: a block's captures may
    // schedule or cancel work in their destructors.
}

void RunLoop::clear() {
    std::map<Key, Entry> dropped;
    {
        std::lock_guard lock(mutex_);
        dropped.swap(pending_);
        spareNodes_.clear();
        stopRequested_ = false;
        closed_ = false;
    }
    dropEntries(dropped);
}

bool RunLoop::takeDue(double limit, Key& key, Entry& entry) {
    std::lock_guard lock(mutex_);
    if (pending_.empty() || pending_.begin()->first.due > limit) return false;
    auto node = pending_.extract(pending_.begin());
    key = node.key();
    entry = std::move(node.mapped());
    // The emptied node serves the next schedule: every fix and timer makes one.
    // It is cleared, since a moved-from function is only promised to be valid.
    if (spareNodes_.size() < kSpareNodes) {
        node.mapped().block = nullptr;
        node.mapped().timer.reset();
        spareNodes_.push_back(std::move(node));
    }
    return true;
}

namespace {
std::uint64_t entriesRun = 0;
}  // namespace

std::uint64_t runLoopEntriesRun() { return entriesRun; }

void RunLoop::runEntry(Entry& entry) {
    ++entriesRun;
    if (entry.timer)
        entry.timer->fireFromRunLoop();
    else if (entry.block)
        entry.block();
}

void RunLoop::advance(double seconds) {
    VirtualClock* clock = virtualClock();
    if (!clock) throw std::logic_error("RunLoop::advance needs a VirtualClock");
    if (!(seconds >= 0)) throw std::invalid_argument("RunLoop::advance needs a span of zero or more seconds");
    const double end = clock->now() + seconds;
    Key key;
    Entry entry;
    while (takeDue(end, key, entry)) {
        // Looked up again each turn: a block may install another clock.
        clock = virtualClock();
        if (!clock) throw std::logic_error("RunLoop::advance: the VirtualClock was removed");
        if (key.due > clock->now()) clock->set(key.due);
        runEntry(entry);
        entry = Entry{};
    }
    clock = virtualClock();
    if (clock && end > clock->now()) clock->set(end);
}

void RunLoop::runUntilIdle() {
    Key key;
    Entry entry;
    while (takeDue(Clock::current().now(), key, entry)) {
        runEntry(entry);
        entry = Entry{};
    }
}

std::optional<NSDate> RunLoop::nextDueDate() {
    std::lock_guard lock(mutex_);
    if (pending_.empty()) return std::nullopt;
    return NSDate::dateWithTimeIntervalSince1970(pending_.begin()->first.due);
}

void RunLoop::runUntil(NSDate deadline) { runLoop(deadline.timeIntervalSince1970()); }

void RunLoop::run() { runLoop(NSDate::distantFuture().timeIntervalSince1970()); }

void RunLoop::stop() {
    {
        std::lock_guard lock(mutex_);
        stopRequested_ = true;
        ++changes_;
    }
    wake_.notify_all();
}

void RunLoop::runLoop(double deadline) {
    if (virtualClock())
        throw std::logic_error("RunLoop::run needs the real clock; use advance with a VirtualClock");
    Key key;
    Entry entry;
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (closed_) return;
            if (stopRequested_) {
                stopRequested_ = false;
                return;
            }
        }
        double now = Clock::current().now();
        if (takeDue(now, key, entry)) {
            runEntry(entry);
            entry = Entry{};
            continue;
        }
        if (now >= deadline) return;
        std::unique_lock lock(mutex_);
        double next = pending_.empty() ? deadline : std::min(deadline, pending_.begin()->first.due);
        double wait = std::min(next - Clock::current().now(), kLongestSleep);
        if (wait <= 0) continue;
        const auto seen = changes_;
        wake_.wait_for(lock, std::chrono::duration<double>(wait), [&] { return changes_ != seen; });
    }
}
