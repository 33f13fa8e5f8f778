/*
 * Gives typed reads and checked writes of one row, whose values are held in memory in the order of
 * the model's attributes. A typed read compares the attribute's type in the model with the type
 * asked for before it opens the variant. A write is checked, handed to the context, and copied
 * into values_ only once the context reports success, so the object does not show a value the
 * store refused. Reads and writes both heed detached_, which the context sets on deletion and
 * clears again when a rollback brings the row back.
 */
#include "platform/data/NSManagedObject.h"

#include <algorithm>

#include "platform/data/NSManagedObjectContext.h"
#include "platform/foundation/SystemLog.h"

// The context is held weakly, so a kept object does not keep its context alive; the model is
// shared, so entity() still works once the context is gone.
NSManagedObject::NSManagedObject(std::weak_ptr<NSManagedObjectContext> context,
                                 std::shared_ptr<const NSManagedObjectModel> model, size_t entityIndex,
                                 std::int64_t rowid, std::vector<NSAttributeValue> values)
    : context_(std::move(context)),
      model_(std::move(model)),
      entityIndex_(entityIndex),
      rowid_(rowid),
      values_(std::move(values)) {}

const std::string& NSManagedObject::entityName() const { return entity().name; }

NSAttributeValue NSManagedObject::valueForKey(const std::string& key) const {
    auto index = entity().indexOfAttribute(key);
    if (!index) {
        SystemLog::write("NSManagedObject: entity \"" + entityName() + "\" has no attribute \"" + key + "\"");
        return {};
    }
    // The key is checked before this, so an unknown one is logged even on a deleted object.
    return detached_ ? NSAttributeValue() : values_[*index];
}

// Null stands for misuse (logged) and for a detached object (silent). The pointer leads into
// values_, so it must be used before the values change; the typed readers copy from it at once.
const NSAttributeValue* NSManagedObject::checkedValue(const std::string& key, NSAttributeType type) const {
    auto index = entity().indexOfAttribute(key);
    if (!index) {
        SystemLog::write("NSManagedObject: entity \"" + entityName() + "\" has no attribute \"" + key + "\"");
        return nullptr;
    }
    auto actual = entity().attributes[*index].type;
    if (actual != type) {
        SystemLog::write("NSManagedObject: attribute \"" + key + "\" of \"" + entityName() + "\" is a " +
                         attributeTypeName(actual) + ", read as a " + attributeTypeName(type));
        return nullptr;
    }
    return detached_ ? nullptr : &values_[*index];
}

namespace {
// A null pointer and an empty attribute both end as nothing, so a caller cannot tell a misused key
// from an empty value except by the log.
template <class T>
std::optional<T> as(const NSAttributeValue* value) {
    if (value)
        if (const T* v = std::get_if<T>(value)) return *v;
    return std::nullopt;
}
}  // namespace

std::optional<std::string> NSManagedObject::stringValue(const std::string& key) const {
    return as<std::string>(checkedValue(key, NSAttributeType::String));
}
std::optional<NSDate> NSManagedObject::dateValue(const std::string& key) const {
    return as<NSDate>(checkedValue(key, NSAttributeType::Date));
}
std::optional<Decimal> NSManagedObject::decimalValue(const std::string& key) const {
    return as<Decimal>(checkedValue(key, NSAttributeType::Decimal));
}
std::optional<std::int64_t> NSManagedObject::integerValue(const std::string& key) const {
    return as<std::int64_t>(checkedValue(key, NSAttributeType::Integer));
}
std::optional<bool> NSManagedObject::boolValue(const std::string& key) const {
    return as<bool>(checkedValue(key, NSAttributeType::Boolean));
}
std::optional<double> NSManagedObject::doubleValue(const std::string& key) const {
    return as<double>(checkedValue(key, NSAttributeType::Double));
}

std::optional<size_t> NSManagedObject::writableIndex(const std::string& key, const NSAttributeValue& value) const {
    auto index = writableAttribute(entity(), key, value);
    if (!index) return std::nullopt;
    if (detached_) {
        SystemLog::write("NSManagedObject: \"" + entityName() + "\" was deleted; value of \"" + key + "\" ignored");
        return std::nullopt;
    }
    return index;
}

void NSManagedObject::setValue(const std::string& key, NSAttributeValue value) {
    auto index = writableIndex(key, value);
    if (!index) return;
    // Returning here keeps an unchanged value from opening a transaction or counting as an unsaved
    // change.
    if (values_[*index] == value) return;  // nothing to write
    auto context = context_.lock();
    // The value is passed on without being moved, as it is still needed for values_ after the
    // write.
    if (!context || !context->writeValue(*this, *index, value)) {
        SystemLog::write("NSManagedObject: value of \"" + key + "\" of \"" + entityName() + "\" not written");
        return;
    }
    values_[*index] = std::move(value);
}

void NSManagedObject::setValues(const AttributeValues& values) {
    // Only values that differ from the row's are copied (a live step hands
    // over many that stay); a key given twice takes its last value.
    NSManagedObjectContext::ColumnValues changes;
    changes.reserve(values.size());
    for (const auto& [key, value] : values) {
        auto index = writableIndex(key, value);
        if (!index) continue;
        auto same = std::find_if(changes.begin(), changes.end(),
                                 [&](const auto& change) { return change.first == *index; });
        if (same != changes.end())
            same->second = value;
        else if (!(values_[*index] == value))
            changes.emplace_back(*index, value);
    }
    // A repeated key can bring a value back to what the row holds: with 5 in the row, 7 and then 5
    // leave a collected 5, which is dropped here.
    std::erase_if(changes, [&](const auto& change) { return values_[change.first] == change.second; });
    if (changes.empty()) return;  // nothing to write
    auto context = context_.lock();
    if (!context || !context->writeValues(*this, changes)) {
        // One statement carries the whole set, so its failure is logged for each column in it.
        for (const auto& change : changes)
            SystemLog::write("NSManagedObject: value of \"" + entity().attributes[change.first].name + "\" of \"" +
                             entityName() + "\" not written");
        return;
    }
    for (auto& [index, value] : changes) values_[index] = std::move(value);
}
