/*
 * Looks up entities, attributes and relationships of a store model by name, and checks that the
 * model can be stored. Lookups are linear scans with exact, case-sensitive comparison that hand
 * back a position or pointer. Validation walks the entities in order and returns the first problem
 * as text, using those same lookups to resolve the names that indexes and relationships refer to.
 */
#include "platform/data/NSManagedObjectModel.h"

#include <set>

#include "platform/data/SqliteDatabase.h"

namespace {
// Folds ASCII letters only, whatever the locale, which matches how SQLite ignores case in names:
// "Title" becomes "title", while accented letters stay as they are.
std::string lowercased(std::string s) {
    for (auto& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}
}  // namespace

std::optional<size_t> NSEntityDescription::indexOfAttribute(const std::string& attributeName) const {
    for (size_t i = 0; i < attributes.size(); ++i)
        if (attributes[i].name == attributeName) return i;
    return std::nullopt;
}

// The pointer leads into this entity's own `relationships`, so it is good only while the entity
// lives and that vector is not changed.
const NSRelationshipDescription* NSEntityDescription::relationshipNamed(const std::string& relationshipName) const {
    for (const auto& relationship : relationships)
        if (relationship.name == relationshipName) return &relationship;
    return nullptr;
}

std::optional<size_t> NSManagedObjectModel::indexOfEntity(const std::string& entityName) const {
    for (size_t i = 0; i < entities.size(); ++i)
        if (entities[i].name == entityName) return i;
    return std::nullopt;
}

std::optional<std::string> NSManagedObjectModel::validationError() const {
    if (version < 1) return "model \"" + name + "\" has version " + std::to_string(version) + ", expected 1 or more";
    std::set<std::string> entityNames;
    for (const auto& entity : entities) {
        if (entity.name.empty()) return "model \"" + name + "\" has an entity without a name";
        // `rfind` with position 0 can match at the start only, so "SQLite_log" is refused and
        // "my_sqlite_log" passes.
        if (lowercased(entity.name).rfind("sqlite_", 0) == 0)
            return "entity name \"" + entity.name + "\" is reserved by SQLite";
        if (entity.name[0] == '_') return "entity name \"" + entity.name + "\" begins with \"_\", kept for the store";
        if (!entityNames.insert(lowercased(entity.name)).second)
            return "entity name \"" + entity.name + "\" is used twice";
        // Starting the set with the primary key column lets one insert refuse both repeats and
        // that name. Attribute names go in lowercased, so the match relies on the constant being
        // lower case.
        std::set<std::string> attributeNames{std::string(kStorePrimaryKeyColumn)};
        for (const auto& attribute : entity.attributes) {
            if (attribute.name.empty()) return "entity \"" + entity.name + "\" has an attribute without a name";
            if (!attributeNames.insert(lowercased(attribute.name)).second)
                return "attribute name \"" + attribute.name + "\" of entity \"" + entity.name +
                       "\" is used twice or reserved";
        }
        // Runs after the attribute loop and matches exact case: an index on "Title" is refused
        // when the attribute is "title".
        for (const auto& index : entity.indexes) {
            if (index.attributes.empty()) return "entity \"" + entity.name + "\" has an index without attributes";
            for (const auto& attribute : index.attributes)
                if (!entity.indexOfAttribute(attribute))
                    return "an index of entity \"" + entity.name + "\" names no attribute \"" + attribute + "\"";
        }
        // The destination is searched for in the whole model, so a relationship may lead to an
        // entity listed later or to its own.
        if (auto failure = relationshipsError(entity)) return failure;
    }
    return std::nullopt;
}

std::optional<std::string> NSManagedObjectModel::relationshipsError(const NSEntityDescription& entity) const {
    std::set<std::string> names;
    for (const auto& relationship : entity.relationships) {
        const std::string what = "relationship \"" + relationship.name + "\" of entity \"" + entity.name + "\"";
        // A dot would make "relationship.attribute" ambiguous.
        if (relationship.name.empty() || relationship.name.find('.') != std::string::npos)
            return "entity \"" + entity.name + "\" has a relationship without a name or with a dot in it";
        if (!names.insert(relationship.name).second) return what + " is declared twice";
        auto source = entity.indexOfAttribute(relationship.sourceAttribute);
        if (!source) return what + " names no attribute \"" + relationship.sourceAttribute + "\"";
        auto destination = indexOfEntity(relationship.destinationEntity);
        if (!destination) return what + " leads to no entity \"" + relationship.destinationEntity + "\"";
        const auto& target = entities[*destination];
        auto key = target.indexOfAttribute(relationship.destinationAttribute);
        if (!key)
            return what + " names no attribute \"" + relationship.destinationAttribute + "\" of \"" + target.name + "\"";
        // Both positions were checked above, so they can be dereferenced. The link matches rows by
        // equal keys, so a String source with an Integer destination is refused.
        if (entity.attributes[*source].type != target.attributes[*key].type)
            return what + " links attributes of different types";
    }
    return std::nullopt;
}

const char* attributeTypeName(NSAttributeType type) {
    switch (type) {
        case NSAttributeType::String: return "String";
        case NSAttributeType::Date: return "Date";
        case NSAttributeType::Decimal: return "Decimal";
        case NSAttributeType::Integer: return "Integer";
        case NSAttributeType::Boolean: return "Boolean";
        case NSAttributeType::Double: return "Double";
    }
    // Reached only by a value outside the enum, such as a bad cast.
    return "?";
}
