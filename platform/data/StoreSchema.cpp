#include "platform/data/StoreSchema.h"

#include <algorithm>
#include <map>
#include <set>

#include "platform/data/SchemaStatement.h"

namespace {
// SQLite's own table of the AUTOINCREMENT counters, as it makes it.
const char* const kSequenceTable = "CREATE TABLE sqlite_sequence(name,seq)";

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

// The statements the model makes. SQLite keeps each in the store's schema as
// written, less "IF NOT EXISTS"; a column added later is appended to its
// table's statement as its definition here reads.
std::string primaryKeyDefinition() {
    return quoteSqlIdentifier(kStorePrimaryKeyColumn) + " INTEGER PRIMARY KEY AUTOINCREMENT";
}

std::string columnDefinition(const NSAttributeDescription& attribute) {
    return quoteSqlIdentifier(attribute.name) + " " + columnType(attribute.type);
}

std::string tableStatement(const NSEntityDescription& entity) {
    std::string sql = "CREATE TABLE " + quoteSqlIdentifier(entity.name) + " (" + primaryKeyDefinition();
    for (const auto& attribute : entity.attributes) sql += ", " + columnDefinition(attribute);
    return sql + ")";
}

std::string indexStatement(const NSEntityDescription& entity, const NSFetchIndexDescription& index,
                           bool ifNotExists) {
    std::string sql = std::string("CREATE INDEX ") + (ifNotExists ? "IF NOT EXISTS " : "") +
                      quoteSqlIdentifier(indexName(entity, index)) + " ON " + quoteSqlIdentifier(entity.name) + " (";
    for (size_t i = 0; i < index.attributes.size(); ++i)
        sql += (i ? ", " : "") + quoteSqlIdentifier(index.attributes[i]);
    return sql + ")";
}

std::optional<std::string> createIndexes(SqliteDatabase& db, const NSEntityDescription& entity) {
    for (const auto& index : entity.indexes) {
        if (auto failure = db.exec(indexStatement(entity, index, true)))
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
            if (auto failure = db.exec(tableStatement(entity)))
                return "cannot create table \"" + entity.name + "\": " + *failure;
            if (auto failure = createIndexes(db, entity)) return failure;
            continue;
        }
        if (auto failure = checkPrimaryKey(entity.name, *columns)) return failure;
        for (const auto& attribute : entity.attributes) {
            if (columns->count(lowercased(attribute.name))) continue;
            if (auto failure = db.exec("ALTER TABLE " + table + " ADD COLUMN " + columnDefinition(attribute)))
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
std::string printable(std::string text) {
    if (text.size() > 60) text = text.substr(0, 60) + "...";
    for (auto& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return "\"" + text + "\"";
}

// The table's statement against the one the model makes: the same name, no
// options after the bracket, and every part one of the model's definitions (a
// column the model added later may be missing: opening the store adds it). A
// constraint, default, collation or type of the file's own would make the
// application's writes fail or change what it reads.
std::optional<std::string> sameTableAsTheModelMakes(const std::string& name, const std::string& sql,
                                                    const NSEntityDescription& entity) {
    const SchemaStatement stored(sql), expected(tableStatement(entity));
    const auto table = printable(name);
    if (!stored.wellFormed() || stored.head() != expected.head())
        return "the store's table " + table + " is not made as this application makes it";
    if (!stored.tail().empty()) return "the store's table " + table + " has options of its own";
    std::set<std::string> known;
    for (const auto& part : expected.parts()) known.insert(part.words.front());
    for (const auto& part : stored.parts()) {
        if (std::find(expected.parts().begin(), expected.parts().end(), part) != expected.parts().end()) continue;
        const std::string first = part.words.empty() ? "" : part.words.front();
        const bool constraint = first == "word:constraint" || first == "word:check" || first == "word:primary" ||
                                first == "word:unique" || first == "word:foreign";
        // A column's name as a bare word reads as the same quoted.
        const std::string asName = first.rfind("word:", 0) == 0 ? "name:" + first.substr(5) : first;
        if (constraint) return "the store's table " + table + " has a constraint of its own: " + printable(part.text);
        if (known.count(asName))
            return "the store's table " + table + " defines a column otherwise than this application: " +
                   printable(part.text);
        return "the store's table " + table + " has a column " + printable(asName.substr(asName.find(':') + 1)) +
               " of its own";
    }
    return std::nullopt;
}

// Whatever else a store file carries runs or is read with the application's
// rights (a trigger fires on the next write, a view or a strange column answers
// in place of a table, a constraint refuses its rows): only the tables, columns
// and indexes the model makes, each made as the model makes it (and SQLite's
// own counters of AUTOINCREMENT), are accepted.
std::optional<std::string> onlyWhatTheModelMakes(SqliteDatabase& db, const NSManagedObjectModel& model) {
    std::map<std::string, const NSEntityDescription*> entities;
    for (const auto& entity : model.entities) entities.emplace(lowercased(entity.name), &entity);
    SqliteStatement objects(db.handle(), "SELECT type, name, tbl_name, sql FROM sqlite_schema");
    if (!objects.prepared()) return "cannot read the store's schema: " + db.errorMessage();
    int rc;
    while ((rc = objects.step()) == SQLITE_ROW) {
        const std::string type = objects.columnText(0), name = objects.columnText(1);
        const std::string table = lowercased(objects.columnText(2)), sql = objects.columnText(3);
        const bool internal = lowercased(name).rfind("sqlite_", 0) == 0;
        if (type == "table") {
            if (internal) {
                if (lowercased(name) == "sqlite_sequence" && SchemaStatement(sql) == SchemaStatement(kSequenceTable))
                    continue;
                return "the store has a table " + printable(name) + " of its own";
            }
            auto entity = entities.find(lowercased(name));
            if (entity == entities.end()) return "the store has a table " + printable(name) + " of its own";
            if (auto failure = sameTableAsTheModelMakes(name, sql, *entity->second)) return failure;
        } else if (type == "index") {
            // The indexes SQLite makes for a table's constraints: the table's
            // statement, checked above, says whether there may be any.
            if (internal && sql.empty()) continue;
            auto entity = entities.find(table);
            const NSFetchIndexDescription* ours = nullptr;
            if (entity != entities.end() && !internal)
                for (const auto& index : entity->second->indexes)
                    if (name == indexName(*entity->second, index)) ours = &index;
            if (!ours) return "the store has an index " + printable(name) + " of its own";
            // Ours by name: on the model's columns, whole (no expression, no condition).
            if (!(SchemaStatement(sql) == SchemaStatement(indexStatement(*entity->second, *ours, false))))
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
