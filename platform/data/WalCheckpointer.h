#pragma once
#include <sqlite3.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

// Checkpoints a WAL store off the saving thread. SQLite's own automatic
// checkpoint runs inside the commit that crosses its threshold, writing the
// log back into the database and syncing it while the save waits; on a large
// store that is most of a save's time. Instead the writer's commits only note
// the log's size, and past the same threshold a thread of ours, with its own
// connection to the file, runs a PASSIVE checkpoint, which never blocks the
// writer (it copies what no reader still needs and leaves the rest for next time).
class WalCheckpointer {
public:
    // SQLite's own automatic checkpoint threshold, in log pages.
    static constexpr int kThresholdPages = 1000;

    // Takes over checkpointing for the writer's connection, which must be open
    // on a file in WAL mode. Nothing (and the writer keeps SQLite's automatic
    // checkpoint) for an in-memory database or when a second connection cannot open.
    static std::unique_ptr<WalCheckpointer> start(sqlite3* writer);
    // Stops the thread (a checkpoint under way is interrupted) and hands
    // checkpointing back to SQLite; the writer's connection must still be open.
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // Keeps the thread from checkpointing while the lock is held, so that a
    // checkpoint of the writer's own (one that must finish) is not refused as busy.
    std::unique_lock<std::mutex> pause() { return std::unique_lock<std::mutex>(checkpointing_); }
    // Returns once no checkpoint is asked for or under way.
    void waitUntilIdle();

private:
    WalCheckpointer(sqlite3* writer, sqlite3* own);
    static int onCommit(void* self, sqlite3* db, const char* schema, int logPages);
    void run();

    sqlite3* writer_;
    sqlite3* own_;
    std::mutex checkpointing_;  // held while a checkpoint runs
    std::mutex mutex_;          // guards the flags below
    std::condition_variable changed_;
    bool requested_ = false;
    bool running_ = false;
    bool stopping_ = false;
    std::thread thread_;
};
