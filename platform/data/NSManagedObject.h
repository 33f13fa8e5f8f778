#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/data/NSAttributeValue.h"
#include "platform/data/NSManagedObjectModel.h"

class NSManagedObjectContext;

// One row of an entity, as its context hands it out. The context gives the same
// object for the same row while anyone holds it, so a change made through one
// holder is seen by all. A change is written to the store at once (inside the
// context's open transaction) and kept or dropped by save or rollback.
// A deleted object is detached: it reads as empty and ignores changes.
class NSManagedObject {
public:
    const std::string& entityName() const;

    // Empty when the attribute is empty. An unknown key or a key of another
    // type is a programming error: it is logged and gives empty.
    std::optional<std::string> stringValue(const std::string& key) const;
    std::optional<NSDate> dateValue(const std::string& key) const;
    std::optional<Decimal> decimalValue(const std::string& key) const;
    std::optional<std::int64_t> integerValue(const std::string& key) const;
    std::optional<bool> boolValue(const std::string& key) const;
    std::optional<double> doubleValue(const std::string& key) const;
    NSAttributeValue valueForKey(const std::string& key) const;

    // A value of the wrong type, an unknown key or a detached object is logged
    // and ignored; nothing is written then.
    void setValue(const std::string& key, NSAttributeValue value);
    // Several values, each taken as setValue takes it (a misfit is logged and
    // ignored, a later value of a key wins), the changed ones written in one
    // statement: all of them or, when that fails, none.
    using AttributeValues = std::vector<std::pair<std::string, NSAttributeValue>>;
    void setValues(const AttributeValues& values);

    // Deleted, or its store closed before it was ever saved.
    bool isDeleted() const { return detached_; }

private:
    friend class NSManagedObjectContext;
    NSManagedObject(std::weak_ptr<NSManagedObjectContext> context, std::shared_ptr<const NSManagedObjectModel> model,
                    size_t entityIndex, std::int64_t rowid, std::vector<NSAttributeValue> values);

    const NSEntityDescription& entity() const { return model_->entities[entityIndex_]; }
    // The value of a key expected to be of that type, or nothing (logged when misused).
    const NSAttributeValue* checkedValue(const std::string& key, NSAttributeType type) const;
    // The index of the attribute the value may be written to; nothing (logged) when it may not.
    std::optional<size_t> writableIndex(const std::string& key, const NSAttributeValue& value) const;

    std::weak_ptr<NSManagedObjectContext> context_;
    std::shared_ptr<const NSManagedObjectModel> model_;
    size_t entityIndex_;
    std::int64_t rowid_;
    std::vector<NSAttributeValue> values_;
    bool detached_ = false;
};
