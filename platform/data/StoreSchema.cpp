#include "platform/data/StoreSchema.h"

#include <set>

namespace {
std::string lowercased(std::string s) {
    for (auto& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

const char* columnType(NSAttributeType type) {
    switch (type) {
        case NSAttributeType::String:
        case NSAttributeType::Decimal: return "TEXT";  // decimals as canonical text, never rounded
        case NSAttributeType::Date:                    // seconds since 1970, as NSDate holds them
        case NSAttributeType::Double: return "REAL";
        case NSAttributeType::Integer:
        case NSAttributeType::Boolean: return "INTEGER";
    }
    return "";
}

std::optional<int> userVersion(SqliteDatabase& db, std::string* error) {
    SqliteStatement stmt(db.handle(), "PRAGMA user_version");
    if (stmt.prepared() && stmt.step() == SQLITE_ROW) return int(stmt.columnInt64(0));
    *error = db.errorMessage();
    return std::nullopt;
}

// Lower-case column names of a table; an empty set when there is no such table.
std::optional<std::set<std::string>> columnsOf(SqliteDatabase& db, const std::string& table, std::string* error) {
    SqliteStatement stmt(db.handle(), "SELECT name FROM pragma_table_info(?)");
    if (!stmt.prepared() || !stmt.bind(1, table)) {
        *error = db.errorMessage();
        return std::nullopt;
    }
    std::set<std::string> columns;
    int rc;
    while ((rc = stmt.step()) == SQLITE_ROW) columns.insert(lowercased(stmt.columnText(0)));
    if (rc != SQLITE_DONE) {
        *error = db.errorMessage();
        return std::nullopt;
    }
    return columns;
}

std::optional<std::string> checkVersion(SqliteDatabase& db, const NSManagedObjectModel& model, int* version) {
    std::string error;
    auto stored = userVersion(db, &error);
    if (!stored) return "cannot read the store's version: " + error;
    if (*stored > model.version)
        return "the store was written by version " + std::to_string(*stored) + " of model \"" + model.name +
               "\", newer than this version " + std::to_string(model.version);
    *version = *stored;
    return std::nullopt;
}

std::optional<std::string> checkPrimaryKey(const std::string& entity, const std::set<std::string>& columns) {
    if (columns.count(std::string(kStorePrimaryKeyColumn))) return std::nullopt;
    return "table \"" + entity + "\" is not a table of this store (no " + std::string(kStorePrimaryKeyColumn) +
           " column)";
}

// "<entity>_<attribute>..._index": one name per index, the same in every store.
std::string indexName(const NSEntityDescription& entity, const NSFetchIndexDescription& index) {
    std::string name = entity.name;
    for (const auto& attribute : index.attributes) name += "_" + attribute;
    return name + "_index";
}

std::optional<std::string> createIndexes(SqliteDatabase& db, const NSEntityDescription& entity) {
    for (const auto& index : entity.indexes) {
        std::string sql = "CREATE INDEX IF NOT EXISTS " + quoteSqlIdentifier(indexName(entity, index)) + " ON " +
                          quoteSqlIdentifier(entity.name) + " (";
        for (size_t i = 0; i < index.attributes.size(); ++i)
            sql += (i ? ", " : "") + quoteSqlIdentifier(index.attributes[i]);
        if (auto failure = db.exec(sql + ")"))
            return "cannot index \"" + entity.name + "\" by " + indexName(entity, index) + ": " + *failure;
    }
    return std::nullopt;
}

std::optional<std::string> applyChanges(SqliteDatabase& db, const NSManagedObjectModel& model, int storedVersion) {
    std::string error;
    for (const auto& entity : model.entities) {
        auto columns = columnsOf(db, entity.name, &error);
        if (!columns) return "cannot read table \"" + entity.name + "\": " + error;
        const auto table = quoteSqlIdentifier(entity.name);
        if (columns->empty()) {
            std::string sql = "CREATE TABLE " + table + " (" + quoteSqlIdentifier(kStorePrimaryKeyColumn) +
                              " INTEGER PRIMARY KEY AUTOINCREMENT";
            for (const auto& attribute : entity.attributes)
                sql += ", " + quoteSqlIdentifier(attribute.name) + " " + columnType(attribute.type);
            if (auto failure = db.exec(sql + ")")) return "cannot create table \"" + entity.name + "\": " + *failure;
            if (auto failure = createIndexes(db, entity)) return failure;
            continue;
        }
        if (auto failure = checkPrimaryKey(entity.name, *columns)) return failure;
        for (const auto& attribute : entity.attributes) {
            if (columns->count(lowercased(attribute.name))) continue;
            std::string sql = "ALTER TABLE " + table + " ADD COLUMN " + quoteSqlIdentifier(attribute.name) + " " +
                              columnType(attribute.type);
            if (auto failure = db.exec(sql))
                return "cannot add column \"" + attribute.name + "\" to \"" + entity.name + "\": " + *failure;
        }
        // A store made by an earlier build gains the indexes here, once.
        if (auto failure = createIndexes(db, entity)) return failure;
    }
    if (storedVersion != model.version) {
        // A pragma takes no bound value; the version is a plain integer of ours.
        if (auto failure = db.exec("PRAGMA user_version = " + std::to_string(model.version)))
            return "cannot record the store's version: " + *failure;
    }
    return std::nullopt;
}
}  // namespace

namespace StoreSchema {
std::optional<std::string> prepare(SqliteDatabase& db, const NSManagedObjectModel& model) {
    if (auto failure = db.exec("BEGIN IMMEDIATE")) return failure;
    int storedVersion = 0;
    auto failure = checkVersion(db, model, &storedVersion);
    if (!failure) failure = applyChanges(db, model, storedVersion);
    if (!failure) failure = db.exec("COMMIT");
    if (failure && db.inTransaction()) db.exec("ROLLBACK");
    return failure;
}

std::optional<std::string> check(SqliteDatabase& db, const NSManagedObjectModel& model) {
    int storedVersion = 0;
    if (auto failure = checkVersion(db, model, &storedVersion)) return failure;
    std::string error;
    for (const auto& entity : model.entities) {
        auto columns = columnsOf(db, entity.name, &error);
        if (!columns) return "cannot read table \"" + entity.name + "\": " + error;
        if (columns->empty()) return "the store has no table for entity \"" + entity.name + "\"";
        if (auto failure = checkPrimaryKey(entity.name, *columns)) return failure;
    }
    return std::nullopt;
}
}  // namespace StoreSchema
