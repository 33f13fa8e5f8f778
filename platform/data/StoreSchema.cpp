#include "platform/data/StoreSchema.h"

#include <map>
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
// Whatever else a store file carries runs or is read with the application's
// rights (a trigger fires on the next write, a view or a strange column answers
// in place of a table): only the tables, columns and indexes the model makes
// (and SQLite's own bookkeeping) are accepted.
std::optional<std::string> onlyWhatTheModelMakes(SqliteDatabase& db, const NSManagedObjectModel& model) {
    std::map<std::string, const NSEntityDescription*> entities;
    for (const auto& entity : model.entities) entities.emplace(lowercased(entity.name), &entity);
    auto printable = [](std::string name) {
        if (name.size() > 60) name = name.substr(0, 60) + "...";
        for (auto& c : name)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
        return "\"" + name + "\"";
    };
    SqliteStatement objects(db.handle(), "SELECT type, name, tbl_name FROM sqlite_schema");
    if (!objects.prepared()) return "cannot read the store's schema: " + db.errorMessage();
    int rc;
    while ((rc = objects.step()) == SQLITE_ROW) {
        const std::string type = objects.columnText(0), name = objects.columnText(1);
        const std::string table = lowercased(objects.columnText(2));
        const bool internal = lowercased(name).rfind("sqlite_", 0) == 0;
        if (type == "table") {
            if (internal) continue;  // SQLite's own: the AUTOINCREMENT counters, statistics
            auto entity = entities.find(lowercased(name));
            if (entity == entities.end()) return "the store has a table " + printable(name) + " of its own";
            std::set<std::string> known = {lowercased(std::string(kStorePrimaryKeyColumn))};
            for (const auto& attribute : entity->second->attributes) known.insert(lowercased(attribute.name));
            // table_xinfo: hidden and generated columns too.
            SqliteStatement columns(db.handle(), "SELECT name FROM pragma_table_xinfo(?)");
            if (!columns.prepared() || !columns.bind(1, name)) return "cannot read the store's schema: " + db.errorMessage();
            int columnRc;
            while ((columnRc = columns.step()) == SQLITE_ROW)
                if (!known.count(lowercased(columns.columnText(0))))
                    return "the store's table " + printable(name) + " has a column " +
                           printable(columns.columnText(0)) + " of its own";
            if (columnRc != SQLITE_DONE) return "cannot read the store's schema: " + db.errorMessage();
        } else if (type == "index") {
            if (internal) continue;  // the unique constraints' own indexes
            auto entity = entities.find(table);
            bool ours = false;
            if (entity != entities.end())
                for (const auto& index : entity->second->indexes) ours = ours || name == indexName(*entity->second, index);
            if (!ours) return "the store has an index " + printable(name) + " of its own";
            // Ours by name: on the model's columns, whole (no expression, no condition).
            std::string expected;
            for (const auto& index : entity->second->indexes)
                if (name == indexName(*entity->second, index))
                    for (const auto& attribute : index.attributes) expected += lowercased(attribute) + ",";
            SqliteStatement columns(db.handle(), "SELECT name FROM pragma_index_info(?)");
            if (!columns.prepared() || !columns.bind(1, name)) return "cannot read the store's schema: " + db.errorMessage();
            std::string found;
            while (columns.step() == SQLITE_ROW) found += lowercased(columns.columnText(0)) + ",";
            SqliteStatement partial(db.handle(), "SELECT partial FROM pragma_index_list(?) WHERE name = ?");
            const bool isPartial = partial.prepared() && partial.bind(1, objects.columnText(2)) && partial.bind(2, name) &&
                                   partial.step() == SQLITE_ROW && partial.columnInt64(0) != 0;
            if (found != expected || isPartial)
                return "the store's index " + printable(name) + " is not the one this application makes";
        } else {
            return "the store has a " + type + " " + printable(name) + " of its own";
        }
    }
    if (rc != SQLITE_DONE) return "cannot read the store's schema: " + db.errorMessage();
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
    return onlyWhatTheModelMakes(db, model);
}
}  // namespace StoreSchema
