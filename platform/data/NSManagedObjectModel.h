#pragma once
#include <optional>
#include <string>
#include <vector>

// The types an attribute of the object store can have. Every attribute may be
// left empty.
enum class NSAttributeType { String, Date, Decimal, Integer, Boolean, Double };

struct NSAttributeDescription {
    std::string name;
    NSAttributeType type;
};

struct NSEntityDescription {
    std::string name;
    std::vector<NSAttributeDescription> attributes;

    // Position of the attribute in `attributes`, nothing for an unknown name.
    std::optional<size_t> indexOfAttribute(const std::string& attributeName) const;
};

// The entities of one store. `version` goes up whenever attributes are added,
// so an older store file gains the new columns when it is opened.
struct NSManagedObjectModel {
    std::string name;
    std::vector<NSEntityDescription> entities;
    int version = 1;

    std::optional<size_t> indexOfEntity(const std::string& entityName) const;
    // Why the model cannot be stored (a blank or repeated name, a name the
    // store keeps for itself), or nothing when it can. SQL names ignore case,
    // so names that differ only in case count as repeated.
    std::optional<std::string> validationError() const;
};

const char* attributeTypeName(NSAttributeType type);
