#include "platform/data/FetchQuery.h"

#include <algorithm>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "platform/data/SqliteDatabase.h"

namespace {
const char* sqlOperator(NSPredicate::Op op) {
    switch (op) {
        case NSPredicate::Op::Equal: return "=";
        case NSPredicate::Op::NotEqual: return "<>";
        case NSPredicate::Op::Less: return "<";
        case NSPredicate::Op::LessOrEqual: return "<=";
        case NSPredicate::Op::Greater: return ">";
        case NSPredicate::Op::GreaterOrEqual: return ">=";
    }
    return "=";
}

// The texts as a JSON array. Identifiers are plain printable ASCII, written
// as they are; any other text goes through the JSON library (escapes, and
// invalid UTF-8 replaced).
std::string jsonArray(const std::vector<std::string>& texts) {
    std::string out;
    std::size_t size = 2;
    for (const auto& text : texts) size += text.size() + 3;
    out.reserve(size);
    out += '[';
    for (const auto& text : texts) {
        for (unsigned char c : text)
            if (c < 0x20 || c >= 0x7f || c == '"' || c == '\\')
                return nlohmann::json(texts).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        if (out.size() > 1) out += ',';
        out += '"';
        out += text;
        out += '"';
    }
    out += ']';
    return out;
}

// A column of the fetched entity's table, named with its table so that it
// stays unambiguous beside the columns of joined tables.
std::string column(const NSEntityDescription& entity, std::string_view key) {
    return quoteSqlIdentifier(entity.name) + "." + quoteSqlIdentifier(key);
}

bool comparable(const NSAttributeValue& value, NSAttributeType type) {
    if (attributeValueFits(value, type)) return true;
    // Whole and fractional numbers compare by value in SQL, so either may be used.
    bool number = std::holds_alternative<std::int64_t>(value) || std::holds_alternative<double>(value);
    return number && (type == NSAttributeType::Integer || type == NSAttributeType::Double);
}

// The list a query that reads the whole table tests after SQLite: one at the
// top of the predicate or directly under its top AND, with no row limit (any
// other list stays in the SQL).
const NSPredicate* listTestedAfter(const NSFetchRequest& request, bool scanForLists) {
    if (!scanForLists || request.fetchLimit || !request.predicate) return nullptr;
    const NSPredicate& top = *request.predicate;
    if (top.kind() == NSPredicate::Kind::In) return &top;
    if (top.kind() == NSPredicate::Kind::And)
        for (const auto& part : top.subpredicates())
            if (part && part->kind() == NSPredicate::Kind::In) return part.get();
    return nullptr;
}

std::optional<std::string> whereClause(const NSEntityDescription& entity, const NSPredicate& predicate,
                                       FetchQuery& query, bool scanForLists, const NSPredicate* testedAfter) {
    if (predicate.kind() == NSPredicate::Kind::Comparison) {
        auto index = entity.indexOfAttribute(predicate.key());
        if (!index) return "entity \"" + entity.name + "\" has no attribute \"" + predicate.key() + "\"";
        auto type = entity.attributes[*index].type;
        if (type == NSAttributeType::Decimal)
            return "decimal attribute \"" + predicate.key() + "\" cannot be compared in a fetch";
        if (!comparable(predicate.value(), type))
            return "attribute \"" + predicate.key() + "\" is a " + attributeTypeName(type) + ", compared with a " +
                   attributeValueTypeName(predicate.value());
        query.sql += column(entity, predicate.key()) + " " + sqlOperator(predicate.op()) + " ?";
        query.bindings.push_back(predicate.value());
        return std::nullopt;
    }
    if (predicate.kind() == NSPredicate::Kind::In) {
        auto index = entity.indexOfAttribute(predicate.key());
        if (!index) return "entity \"" + entity.name + "\" has no attribute \"" + predicate.key() + "\"";
        if (entity.attributes[*index].type != NSAttributeType::String)
            return "attribute \"" + predicate.key() + "\" is a " + attributeTypeName(entity.attributes[*index].type) +
                   ", compared with texts";
        if (&predicate == testedAfter) {
            query.sql += "1";
            return std::nullopt;
        }
        // One bound JSON array, however many texts: no limit on bound values, one
        // statement text for every length, so the prepared statement is kept.
        // A unary plus keeps SQLite from the column's index; text still
        // compares with text exactly.
        query.sql += (scanForLists ? "+" : "") + column(entity, predicate.key()) +
                     " IN (SELECT value FROM json_each(?))";
        query.bindings.emplace_back(jsonArray(predicate.texts()));
        return std::nullopt;
    }
    const auto& parts = predicate.subpredicates();
    if (parts.empty()) {
        query.sql += predicate.kind() == NSPredicate::Kind::And ? "1" : "0";
        return std::nullopt;
    }
    const char* joiner = predicate.kind() == NSPredicate::Kind::And ? " AND " : " OR ";
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) query.sql += joiner;
        query.sql += "(";
        if (auto failure = whereClause(entity, *parts[i], query, scanForLists, testedAfter)) return failure;
        query.sql += ")";
    }
    return std::nullopt;
}

// FROM ... WHERE ... ORDER BY ... LIMIT ..., shared by every query; `joins`
// follow the FROM.
std::optional<std::string> tail(const NSEntityDescription& entity, const NSFetchRequest& request,
                                 FetchQuery& query, bool scanForLists, const std::string& joins = {},
                                 const NSPredicate* testedAfter = nullptr) {
    query.sql += " FROM " + quoteSqlIdentifier(entity.name) + joins;
    if (request.predicate) {
        if (request.predicate->refusal()) return *request.predicate->refusal();
        query.sql += " WHERE ";
        if (auto failure = whereClause(entity, *request.predicate, query, scanForLists, testedAfter)) return failure;
    }
    query.sql += " ORDER BY ";
    for (const auto& sort : request.sortDescriptors) {
        auto index = entity.indexOfAttribute(sort.key);
        if (!index) return "entity \"" + entity.name + "\" has no attribute \"" + sort.key + "\" to sort by";
        // Decimals are kept as text, which would sort "10" before "9".
        if (entity.attributes[*index].type == NSAttributeType::Decimal)
            return "decimal attribute \"" + sort.key + "\" cannot be sorted by in a fetch";
        query.sql += column(entity, sort.key) + (sort.ascending ? " ASC, " : " DESC, ");
    }
    // Ties, and requests without a sort, keep the order of insertion.
    query.sql += column(entity, kStorePrimaryKeyColumn) + " ASC";
    if (request.fetchLimit) {
        query.sql += " LIMIT ?";
        constexpr auto most = std::size_t(INT64_MAX);
        query.bindings.emplace_back(std::int64_t(std::min(*request.fetchLimit, most)));
    }
    return std::nullopt;
}
}  // namespace

std::size_t FetchQuery::longestList(const NSPredicate& predicate) {
    if (predicate.kind() == NSPredicate::Kind::In) return predicate.texts().size();
    std::size_t longest = 0;
    for (const auto& part : predicate.subpredicates())
        if (part) longest = std::max(longest, longestList(*part));
    return longest;
}

std::optional<FetchQuery> FetchQuery::select(const NSEntityDescription& entity, const NSFetchRequest& request,
                                              std::string* error, bool scanForLists) {
    FetchQuery query;
    query.sql = "SELECT " + quoteSqlIdentifier(kStorePrimaryKeyColumn);
    for (const auto& attribute : entity.attributes) query.sql += ", " + quoteSqlIdentifier(attribute.name);
    const NSPredicate* testedAfter = listTestedAfter(request, scanForLists);
    if (testedAfter) {
        if (auto index = entity.indexOfAttribute(testedAfter->key()))
            query.keptTexts = KeptTexts{int(*index) + 1, &testedAfter->texts()};
    }
    if (auto failure = tail(entity, request, query, scanForLists, {}, testedAfter)) {
        *error = *failure;
        return std::nullopt;
    }
    return query;
}

std::optional<FetchQuery> FetchQuery::selectValues(const NSManagedObjectModel& model, const NSEntityDescription& entity,
                                                   const NSFetchRequest& request, std::vector<FetchedColumn>* columns,
                                                   std::string* error, bool scanForLists) {
    if (request.propertiesToFetch.empty()) {
        *error = "no attributes named to fetch";
        return std::nullopt;
    }
    FetchQuery query;
    query.sql = "SELECT " + column(entity, kStorePrimaryKeyColumn);
    columns->clear();
    // One LEFT JOIN per relationship read, to the first stored row it leads
    // to (the smallest key), so a trip stays one row whatever its places.
    std::vector<const NSRelationshipDescription*> joined;
    std::string joins;
    for (const auto& key : request.propertiesToFetch) {
        auto dot = key.find('.');
        if (dot == std::string::npos) {
            auto index = entity.indexOfAttribute(key);
            if (!index) {
                *error = "entity \"" + entity.name + "\" has no attribute \"" + key + "\" to fetch";
                return std::nullopt;
            }
            columns->push_back({entity.attributes[*index].type, entity.name + "." + key});
            query.sql += ", " + column(entity, key);
            continue;
        }
        const auto* relationship = entity.relationshipNamed(key.substr(0, dot));
        auto destination = relationship ? model.indexOfEntity(relationship->destinationEntity) : std::nullopt;
        if (!destination) {
            *error = "entity \"" + entity.name + "\" has no relationship \"" + key.substr(0, dot) + "\" to fetch";
            return std::nullopt;
        }
        const auto& target = model.entities[*destination];
        const std::string attribute = key.substr(dot + 1);
        auto index = target.indexOfAttribute(attribute);
        if (!index) {
            *error = "entity \"" + target.name + "\" has no attribute \"" + attribute + "\" to fetch";
            return std::nullopt;
        }
        // Aliases start with "_", which no entity name may, so a link may lead
        // to its own entity.
        const auto position = std::size_t(std::find(joined.begin(), joined.end(), relationship) - joined.begin());
        const std::string alias = quoteSqlIdentifier("_r" + std::to_string(position));
        if (position == joined.size()) {
            joined.push_back(relationship);
            const std::string pk = quoteSqlIdentifier(kStorePrimaryKeyColumn);
            const std::string first = quoteSqlIdentifier("_s" + std::to_string(position));
            joins += " LEFT JOIN " + quoteSqlIdentifier(target.name) + " AS " + alias + " ON " + alias + "." + pk +
                     " = (SELECT min(" + first + "." + pk + ") FROM " + quoteSqlIdentifier(target.name) + " AS " +
                     first + " WHERE " + first + "." + quoteSqlIdentifier(relationship->destinationAttribute) +
                     " = " + column(entity, relationship->sourceAttribute) + ")";
        }
        columns->push_back({target.attributes[*index].type, target.name + "." + attribute});
        query.sql += ", " + alias + "." + quoteSqlIdentifier(attribute);
    }
    // The listed column follows the fetched ones, where the list is tested after SQLite.
    const NSPredicate* testedAfter = listTestedAfter(request, scanForLists);
    if (testedAfter && entity.indexOfAttribute(testedAfter->key())) {
        query.sql += ", " + column(entity, testedAfter->key());
        query.keptTexts = KeptTexts{int(columns->size()) + 1, &testedAfter->texts()};
    }
    if (auto failure = tail(entity, request, query, scanForLists, joins, testedAfter)) {
        *error = *failure;
        return std::nullopt;
    }
    return query;
}

std::optional<FetchQuery> FetchQuery::count(const NSEntityDescription& entity, const NSFetchRequest& request,
                                            std::string* error, bool scanForLists) {
    FetchQuery query;
    query.sql = "SELECT count(*) FROM (SELECT 1";
    if (auto failure = tail(entity, request, query, scanForLists)) {
        *error = *failure;
        return std::nullopt;
    }
    query.sql += ")";
    return query;
}
