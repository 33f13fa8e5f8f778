#include "platform/data/WalCheckpointer.h"

#include <string>

#include "platform/data/SqliteDatabase.h"
#include "platform/foundation/SystemLog.h"

std::unique_ptr<WalCheckpointer> WalCheckpointer::start(sqlite3* writer) {
    // An in-memory or temporary database has no file a second connection could share.
    const char* file = sqlite3_db_filename(writer, "main");
    if (!file || !*file) return nullptr;
    sqlite3* own = nullptr;
    int rc = sqlite3_open_v2(file, &own, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        SystemLog::write(std::string("SQLite store: checkpoints stay in the saving thread; cannot open ") + file +
                         " again: " + (own ? sqlite3_errmsg(own) : sqlite3_errstr(rc)));
        sqlite3_close_v2(own);
        return nullptr;
    }
    // Reading the journal mode also opens the log on this connection, which a checkpoint needs.
    bool wal;
    {
        SqliteStatement mode(own, "PRAGMA journal_mode");
        wal = mode.prepared() && mode.step() == SQLITE_ROW && mode.columnText(0) == "wal";
    }
    if (!wal) {
        sqlite3_close_v2(own);
        return nullptr;
    }
    return std::unique_ptr<WalCheckpointer>(new WalCheckpointer(writer, own));
}

WalCheckpointer::WalCheckpointer(sqlite3* writer, sqlite3* own) : writer_(writer), own_(own) {
    thread_ = std::thread([this] { run(); });
    // Replaces the automatic checkpoint's own hook (a connection has one).
    sqlite3_wal_hook(writer_, &WalCheckpointer::onCommit, this);
}

WalCheckpointer::~WalCheckpointer() {
    sqlite3_wal_hook(writer_, nullptr, nullptr);
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    // Stopping waits for no disk: what a checkpoint has not copied yet stays in the log.
    sqlite3_interrupt(own_);
    thread_.join();
    sqlite3_close_v2(own_);
    sqlite3_wal_autocheckpoint(writer_, kThresholdPages);
}

int WalCheckpointer::onCommit(void* self, sqlite3*, const char*, int logPages) {
    if (logPages < kThresholdPages) return SQLITE_OK;
    auto* checkpointer = static_cast<WalCheckpointer*>(self);
    {
        std::lock_guard lock(checkpointer->mutex_);
        checkpointer->requested_ = true;
    }
    checkpointer->changed_.notify_all();
    return SQLITE_OK;
}

void WalCheckpointer::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || requested_; });
        if (stopping_) break;
        requested_ = false;
        running_ = true;
        lock.unlock();
        {
            std::lock_guard checkpointing(checkpointing_);
            int rc = sqlite3_wal_checkpoint_v2(own_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            // Busy (another checkpoint) and interrupted (closing) are expected; the next commit asks again.
            if (rc != SQLITE_OK && rc != SQLITE_BUSY && rc != SQLITE_INTERRUPT)
                SystemLog::write(std::string("SQLite store: background checkpoint failed: ") + sqlite3_errmsg(own_));
        }
        lock.lock();
        running_ = false;
        changed_.notify_all();
    }
    running_ = false;
    requested_ = false;
    changed_.notify_all();
}

void WalCheckpointer::waitUntilIdle() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return stopping_ || (!requested_ && !running_); });
}
