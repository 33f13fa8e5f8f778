/*
 * Maps rows of a SQLite store to shared objects and keeps the two in step. The first change opens
 * a transaction that later changes join; save commits it, while rollback drops it and reads the
 * objects still held again. registered_ keeps weak references by entity and rowid, so a fetch
 * hands back the object somebody already holds instead of a second one. Successful changes raise a
 * counter for their entity, while attaching, closing and resyncing raise one shared by all
 * entities. Database work needs an attached store, so the public calls test db_ before the helpers
 * use it.
 */
#include "platform/data/NSManagedObjectContext.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

#include "platform/data/FetchQuery.h"
#include "platform/data/SqliteDatabase.h"
#include "platform/foundation/SystemLog.h"

namespace {
void logLine(const std::string& text) { SystemLog::write("NSManagedObjectContext: " + text); }

std::string pk() { return quoteSqlIdentifier(kStorePrimaryKeyColumn); }
}  // namespace

// entityChanges_ has one counter for each entity, at the same index as in model_->entities.
NSManagedObjectContext::NSManagedObjectContext(std::shared_ptr<const NSManagedObjectModel> model)
    : model_(std::move(model)), entityChanges_(model_->entities.size()) {}

NSManagedObjectContext::~NSManagedObjectContext() = default;

// Objects get their link to the context from weak_from_this(), which works only when a shared_ptr
// owns the context, as it does from here on.
std::shared_ptr<NSManagedObjectContext> NSManagedObjectContext::make(
    std::shared_ptr<const NSManagedObjectModel> model) {
    return std::shared_ptr<NSManagedObjectContext>(new NSManagedObjectContext(std::move(model)));
}

// The statement maps hold pointers obtained from the old database, so they are emptied before it
// is replaced. Raising allChanges_ moves the count of each known entity, so anything compared
// against an earlier changesOf no longer matches.
void NSManagedObjectContext::attachStore(std::unique_ptr<SqliteDatabase> db) {
    insertStatements_.clear();
    updateStatements_.clear();
    db_ = std::move(db);
    changed_ = false;
    ++allChanges_;
}

void NSManagedObjectContext::closeStore() {
    if (!db_) return;
    // Done while the database is still open, since the resync reads rows from it.
    rollback();
    // Objects still registered are detached whether or not their rows were saved, so from now on
    // they read as empty and refuse writes.
    for (auto& [key, weak] : registered_)
        if (auto object = weak.lock()) object->detached_ = true;
    registered_.clear();
    insertStatements_.clear();
    updateStatements_.clear();
    db_.reset();
    ++allChanges_;
}

// The sum moves when either counter does: three changes of the entity and two resyncs give 5. An
// unknown name gives 0.
std::uint64_t NSManagedObjectContext::changesOf(const std::string& entityName) const {
    auto index = model_->indexOfEntity(entityName);
    return index ? entityChanges_[*index] + allChanges_ : 0;
}

// An entry whose object has died reads as null, just like a missing one; the fetch then makes a
// new object, and registering it overwrites the stale entry.
std::shared_ptr<NSManagedObject> NSManagedObjectContext::registeredObject(const RowKey& key) const {
    auto it = registered_.find(key);
    return it == registered_.end() ? nullptr : it->second.lock();
}

void NSManagedObjectContext::registerObject(const std::shared_ptr<NSManagedObject>& object) {
    registered_[{object->entityIndex_, object->rowid_}] = object;
    // Dead entries are swept only when the map reaches pruneAt_, which spreads the cost over many
    // registrations. If 500 entries survive, the next sweep comes at 1000; if 10 survive, at 64.
    if (registered_.size() < pruneAt_) return;
    std::erase_if(registered_, [](const auto& entry) { return entry.second.expired(); });
    pruneAt_ = std::max<size_t>(64, registered_.size() * 2);
}

// IMMEDIATE takes the write lock at once, so a clash with another writer shows here and not at a
// later statement. db_ is used untested, so callers check it first.
bool NSManagedObjectContext::beginIfNeeded() {
    if (db_->inTransaction()) return true;
    if (auto failure = db_->execCached("BEGIN IMMEDIATE")) {
        lastFailure_ = "cannot begin a transaction: " + *failure;
        logLine(lastFailure_);
        return false;
    }
    return true;
}

void NSManagedObjectContext::noteFailure(const std::string& what) {
    // The message is read before anything else runs, because the resync below executes statements
    // of its own that would replace it.
    lastFailure_ = what + ": " + db_->errorMessage();
    logLine(lastFailure_);
    // changed_ is set only inside an open transaction, so unsaved changes without a transaction
    // mean SQLite has ended it. The objects then hold values the store has lost and must be read
    // again.
    if (changed_ && !db_->inTransaction()) {
        // Some errors (a full disk, an I/O error) make SQLite roll back on its own.
        logLine("the store rolled back; unsaved changes are lost");
        resyncAfterRollback();
    }
}

// The index returned is good for model_->entities, entityChanges_ and the keys of registered_
// alike. Inserts come through here too, with a request that carries just the name.
std::optional<size_t> NSManagedObjectContext::entityIndexForRequest(const NSFetchRequest& request,
                                                                    const char* operation) {
    if (!db_) {
        lastFailure_ = std::string(operation) + " of \"" + request.entityName + "\" failed: the store is not open";
        logLine(lastFailure_);
        return std::nullopt;
    }
    auto index = model_->indexOfEntity(request.entityName);
    if (!index) {
        lastFailure_ = std::string(operation) + " failed: unknown entity \"" + request.entityName + "\"";
        logLine(lastFailure_);
    }
    return index;
}

// The statement must give the primary key in column 0 and then the attributes in the model's
// order, so attribute 0 is read from column 1. Both the object fetch and readRow select their
// columns that way.
std::vector<NSAttributeValue> NSManagedObjectContext::valuesOfRow(const SqliteStatement& stmt, size_t entityIndex) {
    const auto& entity = model_->entities[entityIndex];
    std::vector<NSAttributeValue> values;
    values.reserve(entity.attributes.size());
    for (size_t i = 0; i < entity.attributes.size(); ++i)
        values.push_back(stmt.columnValue(int(i) + 1, entity.attributes[i].type,
                                          entity.name + "." + entity.attributes[i].name));
    return values;
}

std::shared_ptr<NSManagedObject> NSManagedObjectContext::insertNewObjectForEntityForName(
    const std::string& entityName) {
    return insertNewObjectForEntityForName(entityName, {});
}

std::shared_ptr<NSManagedObject> NSManagedObjectContext::insertNewObjectForEntityForName(
    const std::string& entityName, const AttributeValues& values) {
    auto index = entityIndexForRequest(NSFetchRequest{entityName}, "insert");
    if (!index || !beginIfNeeded()) return nullptr;
    const auto& entity = model_->entities[*index];
    // Attributes that are not given stay empty, in the object as in the row.
    std::vector<NSAttributeValue> row(entity.attributes.size());
    // The shape is the key under which the statement text is kept: {2, 0, 3} stands for entity 2
    // with its attributes 0 and 3 written.
    WriteShape shape{*index};  // then the columns written, in binding order
    for (const auto& [key, value] : values) {
        auto attribute = writableAttribute(entity, key, value);
        if (!attribute) continue;
        if (std::holds_alternative<std::monostate>(value)) continue;  // a new row's value already
        // A repeated key must not name its column twice in the INSERT, so just its value in row is
        // replaced.
        if (std::find(shape.begin() + 1, shape.end(), *attribute) == shape.end()) shape.push_back(*attribute);
        row[*attribute] = value;
    }
    auto& write = insertStatement(shape);
    CachedStatement stmt(*db_, keptStatementOf(write), write.sql);
    bool bound = stmt->prepared();
    // Parameters count from 1 and shape[0] is the entity, so a column's place in the shape is also
    // its parameter number.
    for (std::size_t i = 1; bound && i < shape.size(); ++i) bound = stmt->bindLent(int(i), row[shape[i]]);
    if (!bound || stmt->step() != SQLITE_DONE) {
        noteFailure("insert into \"" + entity.name + "\" failed");
        return nullptr;
    }
    changed_ = true;
    // Setting two columns adds 3.
    statistics_.writes += shape.size();  // the row and each column written
    ++entityChanges_[*index];
    // The rowid must be read before another insert on this connection replaces it. The values just
    // bound become the object's own, so the new row is not read back.
    std::shared_ptr<NSManagedObject> object(new NSManagedObject(
        weak_from_this(), model_, *index, sqlite3_last_insert_rowid(db_->handle()), std::move(row)));
    registerObject(object);
    return object;
}

// The text is built once for each shape. For attributes a and c it reads INSERT INTO E (a, c)
// VALUES (?, ?), with the names quoted.
NSManagedObjectContext::WriteStatement& NSManagedObjectContext::insertStatement(const WriteShape& shape) {
    auto [it, added] = insertStatements_.try_emplace(shape);
    if (!added) return it->second;
    const auto& entity = model_->entities[shape.front()];
    std::string& sql = it->second.sql;
    sql = "INSERT INTO " + quoteSqlIdentifier(entity.name);
    // SQL does not accept an empty column list, so a row without given values needs this form.
    if (shape.size() == 1) {
        sql += " DEFAULT VALUES";
        return it->second;
    }
    std::string marks;
    for (std::size_t i = 1; i < shape.size(); ++i) {
        sql += (i == 1 ? " (" : ", ") + quoteSqlIdentifier(entity.attributes[shape[i]].name);
        marks += i == 1 ? "?" : ", ?";
    }
    sql += ") VALUES (" + marks + ")";
    return it->second;
}

// The order of the columns is part of the key, so the same two columns in another order get a text
// of their own. The rowid takes the last parameter: number 3 when two columns are set.
NSManagedObjectContext::WriteStatement& NSManagedObjectContext::updateStatement(const WriteShape& shape) {
    auto [it, added] = updateStatements_.try_emplace(shape);
    if (!added) return it->second;
    const auto& entity = model_->entities[shape.front()];
    std::string& sql = it->second.sql;
    // The shape must name at least one column, or SET would stand empty. setValues returns early
    // when nothing changed, and writeValue passes exactly one.
    sql = "UPDATE " + quoteSqlIdentifier(entity.name) + " SET ";
    for (std::size_t i = 1; i < shape.size(); ++i)
        sql += (i == 1 ? "" : ", ") + quoteSqlIdentifier(entity.attributes[shape[i]].name) + " = ?";
    sql += " WHERE " + pk() + " = ?";
    return it->second;
}

SqliteStatement* NSManagedObjectContext::keptStatementOf(WriteStatement& write) {
    // A text that did not prepare is tried again each time, and tells why.
    if (!write.kept) write.kept = db_->keptStatement(write.sql);
    return write.kept;
}

// Decides whether the fetch reads the whole table instead of looking up each listed text: yes once
// the list has at least a quarter as many texts as the largest key. A list of 100 scans up to a
// largest key of 400 and is looked up from 401. Gaps left by deleted rows make the table seem
// larger, which favours the lookup.
bool NSManagedObjectContext::listsCoverMuchOfTable(size_t entityIndex, const NSFetchRequest& request) {
    // Short lists are always looked up, without asking the table's size.
    constexpr std::size_t kShortList = 64;
    const std::size_t list = request.predicate ? FetchQuery::longestList(*request.predicate) : 0;
    if (list < kShortList) return false;
    // The largest key bounds the number of rows from above, and costs one
    // step down the table's tree to read.
    CachedStatement stmt(*db_, "SELECT max(" + quoteSqlIdentifier(kStorePrimaryKeyColumn) + ") FROM " +
                                   quoteSqlIdentifier(model_->entities[entityIndex].name));
    // A failure here is not reported, as it affects just the speed: either way of testing lists
    // gives the same rows.
    if (!stmt->prepared() || stmt->step() != SQLITE_ROW) return false;
    // Clamping at 0 keeps a negative key from turning into a huge unsigned number.
    return list * 4 >= std::size_t(std::max<std::int64_t>(0, stmt->columnInt64(0)));
}

// Runs a built query to its end and hands over each row that passes the list test. A null query
// means the request was refused, for the reason in error. A false result can come after some rows
// were already delivered, so callers that collect rows throw them away then.
bool NSManagedObjectContext::stepFetch(const NSFetchRequest& request, const FetchQuery* query, const std::string& error,
                                       const std::function<void(const SqliteStatement&)>& row) {
    if (!query) {
        logLine("fetch of \"" + request.entityName + "\" refused: " + error);
        return false;
    }
    CachedStatement stmt(*db_, query->sql);
    bool bound = stmt->prepared();
    for (size_t i = 0; bound && i < query->bindings.size(); ++i) bound = stmt->bind(int(i) + 1, query->bindings[i]);
    // A list left out of the SQL: text equal to one of its texts, as IN tests it.
    std::unordered_set<std::string_view> listed;
    // The set holds views into the request's own texts, not copies, so the request must stay
    // unchanged until the loop ends.
    if (query->keptTexts) listed.insert(query->keptTexts->texts->begin(), query->keptTexts->texts->end());
    auto kept = [&] {
        if (!query->keptTexts) return true;
        const int column = query->keptTexts->column;
        // The type is tested first because SQLite converts a number when it is read as text: the
        // number 5 would otherwise match the text "5". A NULL column is dropped by the same test.
        return stmt->columnType(column) == SQLITE_TEXT && listed.contains(stmt->columnTextView(column));
    };
    // Starting as an error sends a failed prepare or bind down the same path as a failed step.
    int rc = SQLITE_ERROR;
    if (bound)
        while ((rc = stmt->step()) == SQLITE_ROW)
            if (kept()) row(*stmt);
    if (rc != SQLITE_DONE) {
        noteFailure("fetch of \"" + request.entityName + "\" failed");
        return false;
    }
    return true;
}

// Gives whole objects, or nothing at all when the fetch fails partway, never a partial list.
std::optional<std::vector<std::shared_ptr<NSManagedObject>>> NSManagedObjectContext::executeFetchRequest(
    const NSFetchRequest& request) {
    auto index = entityIndexForRequest(request, "fetch");
    if (!index) return std::nullopt;
    ++statistics_.fetches;
    std::string error;
    auto query = FetchQuery::select(model_->entities[*index], request, &error, listsCoverMuchOfTable(*index, request));
    std::vector<std::shared_ptr<NSManagedObject>> objects;
    bool fetched = stepFetch(request, query ? &*query : nullptr, error, [&](const SqliteStatement& stmt) {
        RowKey key{*index, stmt.columnInt64(0)};
        auto object = registeredObject(key);
        // An object already held keeps its values, and the row's other columns are not read: its
        // own changes went to the store as they were made.
        if (!object) {
            object.reset(new NSManagedObject(weak_from_this(), model_, *index, key.second, valuesOfRow(stmt, *index)));
            registerObject(object);
        }
        objects.push_back(std::move(object));
    });
    if (!fetched) return std::nullopt;
    return objects;
}

// Copies each row out of the enumeration below, in the order of propertiesToFetch. An empty result
// means no row matched; nothing at all means the fetch was refused or failed.
std::optional<NSManagedObjectContext::ValueRows> NSManagedObjectContext::executeValuesFetchRequest(
    const NSFetchRequest& request) {
    ValueRows rows;
    std::size_t width = request.propertiesToFetch.size();
    if (!enumerateValuesFetchRequest(request, [&](const FetchedRow& row) {
            auto& values = rows.emplace_back();
            values.reserve(width);
            for (std::size_t i = 0; i < width; ++i) values.push_back(row.value(i));
        }))
        return std::nullopt;
    return rows;
}

// Streams rows without making or registering objects. Unsaved changes show up too, as they are
// already written inside the open transaction. A FetchedRow reads from the running statement, so
// eachRow must take what it needs before it returns.
bool NSManagedObjectContext::enumerateValuesFetchRequest(const NSFetchRequest& request,
                                                         const std::function<void(const FetchedRow&)>& eachRow) {
    auto index = entityIndexForRequest(request, "fetch");
    if (!index) return false;
    ++statistics_.fetches;
    const auto& entity = model_->entities[*index];
    std::string error;
    // Filled by selectValues before the first step, and needed until the last, since each
    // FetchedRow looks up its types and names here.
    std::vector<FetchQuery::FetchedColumn> columns;
    auto query =
        FetchQuery::selectValues(*model_, entity, request, &columns, &error, listsCoverMuchOfTable(*index, request));
    return stepFetch(request, query ? &*query : nullptr, error,
                     [&](const SqliteStatement& stmt) { eachRow(FetchedRow(stmt, columns)); });
}

// Column 0 of the statement is the primary key.
NSAttributeValue NSManagedObjectContext::FetchedRow::value(std::size_t column) const {
    return stmt_.columnValue(int(column) + 1, columns_[column].type, columns_[column].name);
}

// A view and not a copy: it must be used before the statement moves to the next row.
std::string_view NSManagedObjectContext::FetchedRow::text(std::size_t column) const {
    return stmt_.columnTextView(int(column) + 1);
}

// keptTexts is not applied here, so the SQL from FetchQuery::count has to test the lists itself
// for the number to be right.
std::optional<size_t> NSManagedObjectContext::countForFetchRequest(const NSFetchRequest& request) {
    auto index = entityIndexForRequest(request, "count");
    if (!index) return std::nullopt;
    ++statistics_.fetches;
    std::string error;
    auto query = FetchQuery::count(model_->entities[*index], request, &error, listsCoverMuchOfTable(*index, request));
    if (!query) {
        logLine("count of \"" + request.entityName + "\" refused: " + error);
        return std::nullopt;
    }
    CachedStatement stmt(*db_, query->sql);
    bool bound = stmt->prepared();
    for (size_t i = 0; bound && i < query->bindings.size(); ++i) bound = stmt->bind(int(i) + 1, query->bindings[i]);
    // A count yields exactly one row even when nothing matches, so any other outcome is a failure.
    if (!bound || stmt->step() != SQLITE_ROW) {
        noteFailure("count of \"" + request.entityName + "\" failed");
        return std::nullopt;
    }
    return size_t(stmt->columnInt64(0));
}

void NSManagedObjectContext::deleteObject(const std::shared_ptr<NSManagedObject>& object) {
    // Deleting nothing, or an object already deleted, is silently ignored.
    if (!object || object->detached_) return;
    // Rowids mean something only within one store, so an object of another context could name an
    // unrelated row here.
    if (object->context_.lock().get() != this) {
        logLine("delete ignored: the object belongs to another context");
        return;
    }
    if (!db_) {
        logLine("delete of \"" + object->entityName() + "\" failed: the store is not open");
        return;
    }
    if (!beginIfNeeded()) return;
    CachedStatement stmt(*db_, "DELETE FROM " + quoteSqlIdentifier(object->entityName()) + " WHERE " + pk() + " = ?");
    if (!stmt->prepared() || !stmt->bindInt64(1, object->rowid_) || stmt->step() != SQLITE_DONE) {
        noteFailure("delete from \"" + object->entityName() + "\" failed");
        return;
    }
    changed_ = true;
    ++statistics_.writes;
    ++entityChanges_[object->entityIndex_];
    // Detached only after the DELETE went through, so a failed one leaves the object usable. Its
    // entity index and rowid stay in place, and deletedPending_ uses them to bring it back on
    // rollback.
    object->detached_ = true;
    registered_.erase({object->entityIndex_, object->rowid_});
    deletedPending_.push_back(object);
}

bool NSManagedObjectContext::writeValue(NSManagedObject& object, size_t attributeIndex,
                                        const NSAttributeValue& value) {
    return writeValues(object, {{attributeIndex, value}});
}

// Changes the row in the store only; the caller updates the object's values after a true result.
// The columns are bound in the order given, which is also the order in the shape.
bool NSManagedObjectContext::writeValues(NSManagedObject& object, const ColumnValues& values) {
    if (!db_) {
        logLine("change of \"" + object.entityName() + "\" failed: the store is not open");
        return false;
    }
    if (!beginIfNeeded()) return false;
    const auto& entity = model_->entities[object.entityIndex_];
    WriteShape shape{object.entityIndex_};
    shape.reserve(values.size() + 1);
    for (const auto& [attribute, value] : values) shape.push_back(attribute);
    auto& write = updateStatement(shape);
    CachedStatement stmt(*db_, keptStatementOf(write), write.sql);
    bool bound = stmt->prepared();
    for (std::size_t i = 0; bound && i < values.size(); ++i) bound = stmt->bindLent(int(i) + 1, values[i].second);
    if (!bound || !stmt->bindInt64(int(values.size()) + 1, object.rowid_) || stmt->step() != SQLITE_DONE) {
        noteFailure("update of \"" + entity.name + "\" failed");
        return false;
    }
    // An UPDATE that matches no row is no error to SQLite, so the count of changed rows is what
    // shows that the row is gone.
    if (sqlite3_changes(db_->handle()) != 1) {
        logLine("update of \"" + entity.name + "\" found no row");
        return false;
    }
    changed_ = true;
    statistics_.writes += values.size();
    ++entityChanges_[object.entityIndex_];
    return true;
}

// Returns nothing on success and the reason on failure. Without changes it succeeds even when no
// store is open.
std::optional<std::string> NSManagedObjectContext::save() {
    if (!changed_) {
        // A transaction opened by a change that then failed holds nothing to keep.
        if (db_ && db_->inTransaction()) db_->exec("ROLLBACK");
        return std::nullopt;
    }
    if (!db_) return "the store could not be saved: it is not open";
    if (auto failure = db_->execCached("COMMIT")) {
        std::string text = "the store could not be saved: " + *failure;
        logLine(text);
        // A COMMIT that fails because the store is busy leaves the transaction open, so the
        // changes stay and save can be called again. When the transaction has ended, the changes
        // are lost and the objects are read afresh.
        if (!db_->inTransaction()) resyncAfterRollback();
        return text;
    }
    changed_ = false;
    ++statistics_.commits;
    // After the commit the deletions are final, and no later rollback may revive these objects.
    deletedPending_.clear();
    return std::nullopt;
}

void NSManagedObjectContext::rollback() {
    if (!db_) return;
    if (db_->inTransaction()) {
        if (auto failure = db_->exec("ROLLBACK")) logLine("rollback failed: " + *failure);
    }
    // Runs even without an open transaction, so the objects are reread and the counts of all
    // entities move on each call with a store.
    resyncAfterRollback();
}

// Gives nothing both for a missing row and for a failed read; the resync treats the two alike.
std::optional<std::vector<NSAttributeValue>> NSManagedObjectContext::readRow(size_t entityIndex,
                                                                             std::int64_t rowid) {
    const auto& entity = model_->entities[entityIndex];
    std::string sql = "SELECT " + pk();
    for (const auto& attribute : entity.attributes) sql += ", " + quoteSqlIdentifier(attribute.name);
    sql += " FROM " + quoteSqlIdentifier(entity.name) + " WHERE " + pk() + " = ?";
    CachedStatement stmt(*db_, sql);
    if (!stmt->prepared() || !stmt->bindInt64(1, rowid) || stmt->step() != SQLITE_ROW) return std::nullopt;
    return valuesOfRow(*stmt, entityIndex);
}

// Brings the objects back in line with the store once the transaction is gone. Held objects whose
// row still exists take its values, those without a row are detached, and deleted ones whose row
// has come back are revived. Holders keep the same object throughout.
void NSManagedObjectContext::resyncAfterRollback() {
    changed_ = false;
    ++allChanges_;
    // erase gives the next entry, so the iterator is advanced in just one of the two branches.
    for (auto it = registered_.begin(); it != registered_.end();) {
        auto object = it->second.lock();
        auto values = object ? readRow(it->first.first, it->first.second) : std::nullopt;
        if (values) {
            object->values_ = std::move(*values);
            ++it;
        } else {
            // Inserted in the dropped transaction (or no longer held).
            if (object) object->detached_ = true;
            it = registered_.erase(it);
        }
    }
    // Deleted objects left registered_ when they were deleted, so the loop above does not meet
    // them. One both inserted and deleted since the last save has no row to return to and stays
    // detached.
    for (const auto& weak : deletedPending_) {
        auto object = weak.lock();
        if (!object) continue;
        if (auto values = readRow(object->entityIndex_, object->rowid_)) {
            object->values_ = std::move(*values);
            object->detached_ = false;
            registerObject(object);
        }
    }
    deletedPending_.clear();
}

// Moves the write-ahead log into the database file and cuts the log to zero length. Unsaved
// changes are refused first, because SQLite cannot checkpoint inside the connection's own write
// transaction.
std::optional<std::string> NSManagedObjectContext::checkpoint() {
    if (!db_) return "the store is not open";
    if (db_->inTransaction()) return "the store has unsaved changes";
    // Another connection's checkpoint under way would make this one give up.
    auto paused = db_->pauseBackgroundCheckpoints();
    SqliteStatement stmt(db_->handle(), "PRAGMA wal_checkpoint(TRUNCATE)");
    // A busy store is reported in the row itself and not as an error, so getting a row does not
    // yet mean success.
    if (!stmt.prepared() || stmt.step() != SQLITE_ROW) return db_->errorMessage();
    // The first column is 1 when another connection kept the checkpoint from finishing.
    if (stmt.columnInt64(0) != 0) return "the store is busy";
    return std::nullopt;
}
