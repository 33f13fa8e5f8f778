#pragma once
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/data/NSAttributeValue.h"
#include "platform/data/WalCheckpointer.h"

// The column every entity table has besides its attributes: the row's identity,
// never reused (AUTOINCREMENT), so rowid order is insertion order.
inline constexpr std::string_view kStorePrimaryKeyColumn = "_pk";

// "name" with inner quotes doubled: every identifier in our SQL goes through it.
std::string quoteSqlIdentifier(std::string_view name);

// One prepared statement; finalized when it goes.
class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool prepared() const { return stmt_ != nullptr; }
    // Binds at 1-based position; bools as 0/1, dates as seconds since 1970,
    // decimals as their canonical text, the empty value as NULL.
    bool bind(int position, const NSAttributeValue& value);
    // The same without copying a string's text: the value must stay as it is
    // until the statement has run (a temporary is refused at compile time).
    bool bindLent(int position, const NSAttributeValue& value);
    bool bindLent(int position, const NSAttributeValue&& value) = delete;
    bool bindInt64(int position, std::int64_t value);
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step();
    // Ready to run again: rewound, every binding cleared.
    void reset();

    int columnType(int column) const { return sqlite3_column_type(stmt_, column); }
    std::int64_t columnInt64(int column) const { return sqlite3_column_int64(stmt_, column); }
    double columnDouble(int column) const { return sqlite3_column_double(stmt_, column); }
    std::string columnText(int column) const;
    // The same text without a copy, valid until the statement moves on.
    std::string_view columnTextView(int column) const;
    // The column's value read as an attribute of that type; a stored value of
    // another kind (a file written by someone else) gives empty and a log line.
    NSAttributeValue columnValue(int column, NSAttributeType type, std::string_view what) const;

private:
    friend class CachedStatement;
    sqlite3_stmt* stmt_ = nullptr;
    bool inUse_ = false;
};

// One connection; closed when it goes.
class SqliteDatabase {
public:
    // Opens with sqlite3_open_v2 flags; on failure nothing, and *error tells why.
    static std::unique_ptr<SqliteDatabase> open(const std::filesystem::path& file, int flags, std::string* error);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    sqlite3* handle() const { return db_; }
    // Runs statements without results; nothing on success, else the error text.
    std::optional<std::string> exec(const std::string& sql);
    // The text of the last error on this connection.
    std::string errorMessage() const;
    bool inTransaction() const { return sqlite3_get_autocommit(db_) == 0; }
    // Like exec, for one statement run again and again (BEGIN, COMMIT): prepared once.
    std::optional<std::string> execCached(const std::string& sql);
    // The cache's statement for the text, prepared the first time; nullptr
    // when it does not prepare. It lives as long as the connection: a caller
    // that keeps it lends it again (CachedStatement) without the text looked up.
    SqliteStatement* keptStatement(const std::string& sql);

    // Moves the WAL checkpoints of a file store to a thread of their own (see
    // WalCheckpointer); false, and SQLite's automatic checkpoint stays, when it cannot.
    bool checkpointInBackground();
    // Holds the background checkpoints off while the lock lives (an empty lock without them).
    std::unique_lock<std::mutex> pauseBackgroundCheckpoints();
    // Returns once no background checkpoint is asked for or under way.
    void waitForBackgroundCheckpoints();

private:
    friend class CachedStatement;
    explicit SqliteDatabase(sqlite3* db) : db_(db) {}
    sqlite3* db_;
    // Preparing costs more than running most of our statements, and the same
    // few texts come again and again: each is prepared once per connection.
    std::unordered_map<std::string, std::unique_ptr<SqliteStatement>> statements_;
    std::unique_ptr<WalCheckpointer> checkpointer_;
};

// A statement of the connection's cache, lent for one use: rewound with its
// bindings cleared when it goes, so it holds no read lock between uses. While
// one is lent, asking for the same text again prepares a statement of its own.
class CachedStatement {
public:
    CachedStatement(SqliteDatabase& db, const std::string& sql);
    // Lends `kept`, the connection's keptStatement for `sql` (or nullptr), as the above would.
    CachedStatement(SqliteDatabase& db, SqliteStatement* kept, const std::string& sql);
    ~CachedStatement();
    CachedStatement(const CachedStatement&) = delete;
    CachedStatement& operator=(const CachedStatement&) = delete;

    SqliteStatement& operator*() { return *stmt_; }
    SqliteStatement* operator->() { return stmt_; }

private:
    SqliteStatement* stmt_;
    std::unique_ptr<SqliteStatement> own_;
};
