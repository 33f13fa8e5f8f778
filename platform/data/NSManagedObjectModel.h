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

// The attributes one index of the store orders rows by, in that order.
struct NSFetchIndexDescription {
    std::vector<std::string> attributes;
};

struct NSEntityDescription {
    std::string name;
    std::vector<NSAttributeDescription> attributes;
    // Lookups by these attributes find their rows without reading the whole
    // table. Indexes change no result, so adding one needs no new version: a
    // store gains it when it is opened, and older builds still read the file.
    std::vector<NSFetchIndexDescription> indexes{};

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
