/*
 * Turns objects into a JSON document and back. Encoding stores each value under its key together
 * with a kind name; nested objects become nodes of class name and fields, built recursively with a
 * depth count. document puts the format name and version around the root, and rootOf demands both
 * before any node is read. The decode methods check the kind and then the JSON type, so a mismatch
 * yields nothing.
 */
#include "platform/foundation/NSKeyedArchiver.h"
#include "platform/foundation/TypedJson.h"

#include <cmath>
#include <limits>

#include "platform/foundation/SystemLog.h"

using nlohmann::json;

namespace {
// document writes both constants and rootOf compares them: changing either makes archives already
// written unreadable.
constexpr const char* kFormat = "drivlo.keyed-archive";
constexpr int kVersion = 1;

using TypedJson::entry;
using TypedJson::numberValue;
using TypedJson::toDouble;
}  // namespace

// Encoding under a key already used replaces the earlier value.
void NSCoder::encodeString(const std::string& key, const std::string& value) { fields_[key] = entry("string", value); }
void NSCoder::encodeDate(const std::string& key, NSDate value) {
    fields_[key] = entry("date", numberValue(value.timeIntervalSince1970()));
}
void NSCoder::encodeDecimal(const std::string& key, const Decimal& value) {
    fields_[key] = entry("decimal", value.stringValue());
}
void NSCoder::encodeInteger(const std::string& key, std::int64_t value) { fields_[key] = entry("integer", value); }
void NSCoder::encodeBool(const std::string& key, bool value) { fields_[key] = entry("bool", value); }
void NSCoder::encodeDouble(const std::string& key, double value) { fields_[key] = entry("double", numberValue(value)); }
// Each object gets a coder of its own, so the nesting level has to be passed down, one deeper for
// the child.
void NSCoder::encodeObject(const std::string& key, const NSCoding& value) {
    fields_[key] = entry("object", encodeNode(value, depth_ + 1));
}
void NSCoder::encodeArray(const std::string& key, const std::vector<std::shared_ptr<NSCoding>>& items) {
    fields_[key] = entry("array", encodeList(items, depth_ + 1));
}

// The root has depth 0, so objects down to depth 64 keep their values and one at 65 gets empty
// fields. nodeCoder applies the same limit and refuses that node on reading.
json NSCoder::encodeNode(const NSCoding& object, int depth) {
    NSCoder coder(object.className(), json::object(), depth);
    // A cycle between objects would recurse forever; past the limit the object is written empty.
    if (depth > kMaxDepth)
        SystemLog::write("NSKeyedArchiver: " + object.className() + " nested too deeply, written without values");
    else
        object.encodeWithCoder(coder);
    return json{{"class", coder.className_}, {"fields", std::move(coder.fields_)}};
}

json NSCoder::encodeList(const std::vector<std::shared_ptr<NSCoding>>& items, int depth) {
    json list = json::array();
    // Dropping nulls shifts later items: {a, null, b} is stored as two nodes.
    for (const auto& item : items)
        if (item) list.push_back(encodeNode(*item, depth));
    return list;
}

std::optional<NSCoder> NSCoder::nodeCoder(const json& node, int depth) {
    if (depth > kMaxDepth || !node.is_object()) return std::nullopt;
    auto cls = node.find("class");
    auto fields = node.find("fields");
    // The shape is checked before get, which throws on a wrong type. The class name is only
    // carried along here; decodeNode compares it once the object is built.
    if (cls == node.end() || !cls->is_string() || fields == node.end() || !fields->is_object()) return std::nullopt;
    return NSCoder(cls->get<std::string>(), *fields, depth);
}

std::optional<json> NSCoder::typed(const std::string& key, const char* type) const {
    return TypedJson::valueOf(fields_, key, type);
}

bool NSCoder::containsValueForKey(const std::string& key) const { return fields_.contains(key); }

std::optional<std::string> NSCoder::decodeString(const std::string& key) const {
    auto v = typed(key, "string");
    // In a damaged archive the kind name does not prove the value's JSON type, and get would throw
    // on a mismatch.
    if (!v || !v->is_string()) return std::nullopt;
    return v->get<std::string>();
}

std::optional<NSDate> NSCoder::decodeDate(const std::string& key) const {
    auto v = typed(key, "date");
    auto seconds = v ? toDouble(*v) : std::nullopt;
    if (!seconds) return std::nullopt;
    return NSDate::dateWithTimeIntervalSince1970(*seconds);
}

std::optional<Decimal> NSCoder::decodeDecimal(const std::string& key) const {
    auto v = typed(key, "decimal");
    if (!v || !v->is_string()) return std::nullopt;
    return Decimal::fromString(v->get<std::string>());
}

std::optional<std::int64_t> NSCoder::decodeInteger(const std::string& key) const {
    auto v = typed(key, "integer");
    if (!v || !v->is_number_integer()) return std::nullopt;
    // The parser stores non-negative integers as unsigned, so 9223372036854775808, one past the
    // int64 maximum, gets this far and would turn negative in the conversion.
    if (v->is_number_unsigned() && v->get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
        return std::nullopt;
    return v->get<std::int64_t>();
}

std::optional<bool> NSCoder::decodeBool(const std::string& key) const {
    auto v = typed(key, "bool");
    if (!v || !v->is_boolean()) return std::nullopt;
    return v->get<bool>();
}

std::optional<double> NSCoder::decodeDouble(const std::string& key) const {
    auto v = typed(key, "double");
    return v ? toDouble(*v) : std::nullopt;
}

Bytes NSKeyedArchiver::document(json root) {
    json doc{{"format", kFormat}, {"version", kVersion}, {"root", std::move(root)}};
    // Text that is not UTF-8 cannot go into JSON as it is; it is written with replacement characters.
    std::string text = doc.dump(-1, ' ', false, json::error_handler_t::replace);
    return Bytes(text.begin(), text.end());
}

Bytes NSKeyedArchiver::archivedDataWithRootObject(const NSCoding& root) {
    return document(NSCoder::encodeNode(root, 0));
}

Bytes NSKeyedArchiver::archivedDataWithRootArray(const std::vector<std::shared_ptr<NSCoding>>& items) {
    return document(NSCoder::encodeList(items, 0));
}

std::optional<json> NSKeyedUnarchiver::rootOf(const Bytes& data) {
    // With exceptions off, malformed text gives a discarded value, which is not an object and so
    // fails the next test.
    json doc = json::parse(data.begin(), data.end(), nullptr, false);
    if (!doc.is_object()) return std::nullopt;
    auto format = doc.find("format");
    auto version = doc.find("version");
    auto root = doc.find("root");
    // Each end test comes before its iterator is read. The root's own shape is left to nodeCoder
    // and decodeList, which reject the other root kind.
    if (format == doc.end() || *format != kFormat || version == doc.end() || *version != kVersion ||
        root == doc.end())
        return std::nullopt;
    return std::move(*root);
}
