#include "platform/data/NSManagedObjectModel.h"

#include <set>

#include "platform/data/SqliteDatabase.h"

namespace {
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
        if (lowercased(entity.name).rfind("sqlite_", 0) == 0)
            return "entity name \"" + entity.name + "\" is reserved by SQLite";
        if (!entityNames.insert(lowercased(entity.name)).second)
            return "entity name \"" + entity.name + "\" is used twice";
        std::set<std::string> attributeNames{std::string(kStorePrimaryKeyColumn)};
        for (const auto& attribute : entity.attributes) {
            if (attribute.name.empty()) return "entity \"" + entity.name + "\" has an attribute without a name";
            if (!attributeNames.insert(lowercased(attribute.name)).second)
                return "attribute name \"" + attribute.name + "\" of entity \"" + entity.name +
                       "\" is used twice or reserved";
        }
        for (const auto& index : entity.indexes) {
            if (index.attributes.empty()) return "entity \"" + entity.name + "\" has an index without attributes";
            for (const auto& attribute : index.attributes)
                if (!entity.indexOfAttribute(attribute))
                    return "an index of entity \"" + entity.name + "\" names no attribute \"" + attribute + "\"";
        }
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
    return "?";
}
