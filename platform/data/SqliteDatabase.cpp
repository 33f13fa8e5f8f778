/*
 * Wraps SQLite's C interface: it opens a connection, prepares and binds statements, reads columns
 * back as attribute values and reuses prepared statements. SqliteDatabase owns the connection, a
 * cache of statements keyed by their SQL text and an optional background checkpointer.
 * CachedStatement borrows from that cache and marks the statement busy meanwhile, so it must be
 * gone before its database is. SQLite's failures come back as false, null, a result code or an
 * error text.
 */
#include "platform/data/SqliteDatabase.h"

#include "platform/foundation/SystemLog.h"

std::string quoteSqlIdentifier(std::string_view name) {
    std::string quoted = "\"";
    for (char c : name) {
        // The name a"b becomes "a""b", which SQL reads as one identifier.
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) {
    // The length is passed because a string_view need not end in a zero byte. Only the first
    // statement of the text is compiled, as the pointer to the rest is not asked for. On failure
    // the reason stays with the connection, to be read before another call replaces it.
    if (sqlite3_prepare_v2(db, sql.data(), int(sql.size()), &stmt_, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

namespace {
// The case numbers are the positions of the types within NSAttributeValue, so a change of their
// order there must be followed here. textLife tells SQLite whether to copy a string
// (SQLITE_TRANSIENT) or to read the caller's memory when the statement runs (SQLITE_STATIC).
bool bindValue(sqlite3_stmt* stmt, int position, const NSAttributeValue& value, sqlite3_destructor_type textLife) {
    int rc = SQLITE_OK;
    switch (value.index()) {
        case 0: rc = sqlite3_bind_null(stmt, position); break;
        case 1: {
            const auto& s = std::get<std::string>(value);
            rc = sqlite3_bind_text64(stmt, position, s.data(), s.size(), textLife, SQLITE_UTF8);
            break;
        }
        case 2: rc = sqlite3_bind_double(stmt, position, std::get<NSDate>(value).timeIntervalSince1970()); break;
        case 3: {
            // A text made here: SQLite keeps its own copy whatever the caller lends.
            auto s = std::get<Decimal>(value).stringValue();
            rc = sqlite3_bind_text64(stmt, position, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        case 4: rc = sqlite3_bind_int64(stmt, position, std::get<std::int64_t>(value)); break;
        case 5: rc = sqlite3_bind_int(stmt, position, std::get<bool>(value) ? 1 : 0); break;
        case 6: rc = sqlite3_bind_double(stmt, position, std::get<double>(value)); break;
    }
    return rc == SQLITE_OK;
}
}  // namespace

bool SqliteStatement::bind(int position, const NSAttributeValue& value) {
    return bindValue(stmt_, position, value, SQLITE_TRANSIENT);
}

bool SqliteStatement::bindLent(int position, const NSAttributeValue& value) {
    return bindValue(stmt_, position, value, SQLITE_STATIC);
}

bool SqliteStatement::bindInt64(int position, std::int64_t value) {
    return sqlite3_bind_int64(stmt_, position, value) == SQLITE_OK;
}

int SqliteStatement::step() { return sqlite3_step(stmt_); }

void SqliteStatement::reset() {
    sqlite3_reset(stmt_);
    // Rewinding alone keeps the bindings. Clearing them also drops pointers to text lent through
    // bindLent, whose owner may be gone by the next run.
    sqlite3_clear_bindings(stmt_);
}

std::string SqliteStatement::columnText(int column) const { return std::string(columnTextView(column)); }

std::string_view SqliteStatement::columnTextView(int column) const {
    // The text is asked for before its size: this call may convert the value to UTF-8, and the
    // size must be that of the converted text. A NULL column gives a null pointer, hence an empty
    // view.
    const auto* text = sqlite3_column_text(stmt_, column);
    int size = sqlite3_column_bytes(stmt_, column);
    return text ? std::string_view(reinterpret_cast<const char*>(text), size_t(size)) : std::string_view();
}

NSAttributeValue SqliteStatement::columnValue(int column, NSAttributeType type, std::string_view what) const {
    // The type is read before any text, because a conversion to text may change what SQLite
    // reports as the type.
    int stored = columnType(column);
    if (stored == SQLITE_NULL) return {};
    bool numeric = stored == SQLITE_INTEGER || stored == SQLITE_FLOAT;
    // SQLite types each stored value, not just the column, so every value is checked. A case that
    // finds no fitting value breaks out to the log line below, and so does a decimal whose text
    // does not parse.
    switch (type) {
        case NSAttributeType::String:
            if (stored == SQLITE_TEXT) return columnText(column);
            break;
        case NSAttributeType::Date:
            if (numeric) return NSDate::dateWithTimeIntervalSince1970(columnDouble(column));
            break;
        case NSAttributeType::Decimal:
            // A decimal stored as a number is accepted too: SQLite renders it as text, which is
            // then parsed like any other.
            if (stored == SQLITE_TEXT || numeric) {
                if (auto d = Decimal::fromString(columnText(column))) return *d;
            }
            break;
        case NSAttributeType::Integer:
            if (stored == SQLITE_INTEGER) return columnInt64(column);
            break;
        case NSAttributeType::Boolean:
            if (stored == SQLITE_INTEGER) return columnInt64(column) != 0;
            break;
        case NSAttributeType::Double:
            if (numeric) return columnDouble(column);
            break;
    }
    SystemLog::write("SQLite store: " + std::string(what) + " holds a value that is not a " +
                     attributeTypeName(type) + "; read as empty");
    return {};
}

std::unique_ptr<SqliteDatabase> SqliteDatabase::open(const std::filesystem::path& file, int flags,
                                                     std::string* error) {
    // No count of SQLite's memory is read here, and keeping it takes a global
    // mutex at every allocation. Set before SQLite's first use in the process
    // (SQLite refuses it afterwards, and nothing changes).
    static const int memoryStatusOff = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    (void)memoryStatusOff;
    sqlite3* db = nullptr;
    // A link in the store's place is never opened through. Its folders are the
    // caller's to check; SQLite refuses a link anywhere on the path, so the
    // folder is named by its real path (a container reached through a link
    // the person chose still opens).
    std::filesystem::path opened = file;
    std::error_code ec;
    if (file.has_parent_path() && file.has_filename()) {
        auto folder = std::filesystem::canonical(file.parent_path(), ec);
        // When the folder cannot be resolved the path stays as given, and the open below reports
        // the failure.
        if (!ec) opened = folder / file.filename();
    }
    int rc = sqlite3_open_v2(opened.c_str(), &db, flags | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the message and has to be
        // closed. Without one, the text comes from the result code alone.
        if (error) *error = "cannot open " + file.string() + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        return nullptr;
    }
    // From here on step() can return extended error codes, whose low byte is the basic code;
    // SQLITE_ROW and SQLITE_DONE stay as they are.
    sqlite3_extended_result_codes(db, 1);
    // A locked database is tried again for up to 2000 milliseconds before the call fails as busy.
    sqlite3_busy_timeout(db, 2000);
    return std::unique_ptr<SqliteDatabase>(new SqliteDatabase(db));
}

SqliteDatabase::~SqliteDatabase() {
    checkpointer_.reset();  // its thread stopped before the connection it watches closes
    statements_.clear();  // finalized before the connection closes
    sqlite3_close_v2(db_);
}

bool SqliteDatabase::checkpointInBackground() {
    // A second call keeps the checkpointer already running, while a failed start is tried again.
    if (!checkpointer_) checkpointer_ = WalCheckpointer::start(db_);
    return checkpointer_ != nullptr;
}

std::unique_lock<std::mutex> SqliteDatabase::pauseBackgroundCheckpoints() {
    return checkpointer_ ? checkpointer_->pause() : std::unique_lock<std::mutex>();
}

void SqliteDatabase::waitForBackgroundCheckpoints() {
    if (checkpointer_) checkpointer_->waitUntilIdle();
}

std::optional<std::string> SqliteDatabase::execCached(const std::string& sql) {
    CachedStatement stmt(*this, sql);
    if (stmt->prepared()) {
        int rc = stmt->step();
        // A first row counts as success as well, and any further rows are not fetched.
        if (rc == SQLITE_DONE || rc == SQLITE_ROW) return std::nullopt;
    }
    // The message is copied before stmt is destroyed, so the reset in its destructor cannot
    // disturb it.
    return errorMessage();
}

SqliteStatement* SqliteDatabase::keptStatement(const std::string& sql) {
    // This adds an empty slot for a new text, which the failure path below has to take out again.
    // The map holds pointers, so a statement keeps its address when the map grows and a caller may
    // hold on to it.
    auto& cached = statements_[sql];
    if (!cached) {
        cached = std::make_unique<SqliteStatement>(db_, sql);
        // A text that does not prepare is not kept: the next try reports its error again.
        if (!cached->prepared()) {
            statements_.erase(sql);
            return nullptr;
        }
    }
    return cached.get();
}

CachedStatement::CachedStatement(SqliteDatabase& db, const std::string& sql)
    : CachedStatement(db, db.keptStatement(sql), sql) {}

CachedStatement::CachedStatement(SqliteDatabase& db, SqliteStatement* kept, const std::string& sql)
    : stmt_(kept) {
    // inUse_ is a plain flag without a lock, so one connection's cached statements must not be
    // borrowed from two threads at once.
    if (kept && !kept->inUse_) {
        stmt_->inUse_ = true;
        return;
    }
    // In use (or not preparing, when this one fails too and tells why).
    own_ = std::make_unique<SqliteStatement>(db.db_, sql);
    stmt_ = own_.get();
}

CachedStatement::~CachedStatement() {
    // A statement of its own needs no rewinding, as own_ finalizes it. Only a borrowed one goes
    // back, rewound before the flag offers it to the next user.
    if (own_ || !stmt_) return;
    stmt_->reset();
    stmt_->inUse_ = false;
}

std::optional<std::string> SqliteDatabase::exec(const std::string& sql) {
    char* message = nullptr;
    // All statements in the text run in turn up to the first error. Outside a transaction, those
    // that ran before it keep their effect.
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return std::nullopt;
    std::string text = message ? message : errorMessage();
    sqlite3_free(message);
    return text;
}

// SQLite may overwrite its message at the next call, so the caller gets a copy.
std::string SqliteDatabase::errorMessage() const { return sqlite3_errmsg(db_); }
