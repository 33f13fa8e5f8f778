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

// A to-one link by key: the row of `destinationEntity` whose
// `destinationAttribute` holds this row's `sourceAttribute` (the first one
// stored when several do; none when none does). It only reads: a fetch of
// values may name "relationship.attribute" to read the linked row's column
// with its own row's. Links are kept as keys in the rows, so declaring one
// changes nothing stored.
struct NSRelationshipDescription {
    std::string name;
    std::string destinationEntity;
    std::string sourceAttribute;
    std::string destinationAttribute;
};

struct NSEntityDescription {
    std::string name;
    std::vector<NSAttributeDescription> attributes;
    // Lookups by these attributes find their rows without reading the whole
    // table. Indexes change no result, so adding one needs no new version: a
    // store gains it when it is opened, and older builds still read the file.
    std::vector<NSFetchIndexDescription> indexes{};
    std::vector<NSRelationshipDescription> relationships{};

    // Position of the attribute in `attributes`, nothing for an unknown name.
    std::optional<size_t> indexOfAttribute(const std::string& attributeName) const;
    const NSRelationshipDescription* relationshipNamed(const std::string& relationshipName) const;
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

private:
    std::optional<std::string> relationshipsError(const NSEntityDescription& entity) const;
};

const char* attributeTypeName(NSAttributeType type);
