#pragma once
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/foundation/Decimal.h"
#include "platform/foundation/NSDate.h"

using Bytes = std::vector<std::uint8_t>;

class NSCoder;

// An object that can be written into a keyed archive. Its class name is
// recorded, and reading it back as another class fails.
class NSCoding {
public:
    virtual ~NSCoding() = default;
    virtual void encodeWithCoder(NSCoder& coder) const = 0;
    virtual std::string className() const = 0;
};

// Builds a T from a coder (the class's initWithCoder); nullptr when the coder
// lacks what T needs.
template <class T>
using NSCodingFactory = std::function<std::shared_ptr<T>(const NSCoder&)>;

// The values of one archived object, by key. Each value records its kind, so a
// decode of the wrong kind, like a missing key, gives nothing.
class NSCoder {
public:
    void encodeString(const std::string& key, const std::string& value);
    void encodeDate(const std::string& key, NSDate value);
    void encodeDecimal(const std::string& key, const Decimal& value);  // kept as its exact text
    void encodeInteger(const std::string& key, std::int64_t value);
    void encodeBool(const std::string& key, bool value);
    void encodeDouble(const std::string& key, double value);
    void encodeObject(const std::string& key, const NSCoding& value);
    // Null entries are left out: an archived list holds objects only.
    void encodeArray(const std::string& key, const std::vector<std::shared_ptr<NSCoding>>& items);
    template <std::derived_from<NSCoding> T>
    void encodeArray(const std::string& key, const std::vector<std::shared_ptr<T>>& items) {
        encodeArray(key, std::vector<std::shared_ptr<NSCoding>>(items.begin(), items.end()));
    }

    bool containsValueForKey(const std::string& key) const;
    std::optional<std::string> decodeString(const std::string& key) const;
    std::optional<NSDate> decodeDate(const std::string& key) const;
    std::optional<Decimal> decodeDecimal(const std::string& key) const;
    std::optional<std::int64_t> decodeInteger(const std::string& key) const;
    std::optional<bool> decodeBool(const std::string& key) const;
    std::optional<double> decodeDouble(const std::string& key) const;
    template <std::derived_from<NSCoding> T>
    std::shared_ptr<T> decodeObject(const std::string& key, const NSCodingFactory<T>& make) const {
        auto v = typed(key, "object");
        return v ? decodeNode<T>(*v, make, depth_ + 1) : nullptr;
    }
    // Nothing when any element cannot be read back.
    template <std::derived_from<NSCoding> T>
    std::optional<std::vector<std::shared_ptr<T>>> decodeArray(const std::string& key,
                                                               const NSCodingFactory<T>& make) const {
        auto v = typed(key, "array");
        return v ? decodeList<T>(*v, make, depth_ + 1) : std::nullopt;
    }

private:
    friend class NSKeyedArchiver;
    friend class NSKeyedUnarchiver;
    // Deeper nesting than this is refused, so a hostile archive cannot exhaust the stack.
    static constexpr int kMaxDepth = 64;

    NSCoder(std::string className, nlohmann::json fields, int depth)
        : className_(std::move(className)), fields_(std::move(fields)), depth_(depth) {}

    static nlohmann::json encodeNode(const NSCoding& object, int depth);
    static nlohmann::json encodeList(const std::vector<std::shared_ptr<NSCoding>>& items, int depth);
    // The coder of an archived object, when the node has the right shape.
    static std::optional<NSCoder> nodeCoder(const nlohmann::json& node, int depth);
    std::optional<nlohmann::json> typed(const std::string& key, const char* type) const;

    template <class T>
    static std::shared_ptr<T> decodeNode(const nlohmann::json& node, const NSCodingFactory<T>& make, int depth) {
        auto coder = nodeCoder(node, depth);
        if (!coder || !make) return nullptr;
        std::shared_ptr<T> object = make(*coder);
        if (!object || static_cast<const NSCoding&>(*object).className() != coder->className_) return nullptr;
        return object;
    }

    template <class T>
    static std::optional<std::vector<std::shared_ptr<T>>> decodeList(const nlohmann::json& list,
                                                                      const NSCodingFactory<T>& make, int depth) {
        if (!list.is_array()) return std::nullopt;
        std::vector<std::shared_ptr<T>> items;
        items.reserve(list.size());
        for (const auto& node : list) {
            auto object = decodeNode<T>(node, make, depth);
            if (!object) return std::nullopt;
            items.push_back(std::move(object));
        }
        return items;
    }

    std::string className_;
    nlohmann::json fields_;
    int depth_;
};

// Our own keyed archive: a JSON document recording each object's class and its
// values by key.
class NSKeyedArchiver {
public:
    static Bytes archivedDataWithRootObject(const NSCoding& root);
    static Bytes archivedDataWithRootArray(const std::vector<std::shared_ptr<NSCoding>>& items);
    template <std::derived_from<NSCoding> T>
    static Bytes archivedDataWithRootArray(const std::vector<std::shared_ptr<T>>& items) {
        return archivedDataWithRootArray(std::vector<std::shared_ptr<NSCoding>>(items.begin(), items.end()));
    }

private:
    friend class NSKeyedUnarchiver;
    static Bytes document(nlohmann::json root);
};

// Reads an archive back. Anything malformed, of another class or of the other
// root kind (object or array) gives nothing; nothing throws.
class NSKeyedUnarchiver {
public:
    template <std::derived_from<NSCoding> T>
    static std::shared_ptr<T> unarchiveObjectWithData(const Bytes& data, const NSCodingFactory<T>& make) {
        auto root = rootOf(data);
        return root ? NSCoder::decodeNode<T>(*root, make, 0) : nullptr;
    }
    template <std::derived_from<NSCoding> T>
    static std::optional<std::vector<std::shared_ptr<T>>> unarchiveArrayWithData(const Bytes& data,
                                                                                 const NSCodingFactory<T>& make) {
        auto root = rootOf(data);
        return root ? NSCoder::decodeList<T>(*root, make, 0) : std::nullopt;
    }

private:
    static std::optional<nlohmann::json> rootOf(const Bytes& data);
};
