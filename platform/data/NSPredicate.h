#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/data/NSAttributeValue.h"

// A fetch condition built in code: comparisons of one attribute with one value,
// joined by AND and OR. Comparisons follow SQL: an empty value, or a row whose
// attribute is empty, never matches, whatever the operator. Decimal values are
// refused (the store keeps decimals as text, which would not compare as numbers);
// a refused predicate makes every fetch that uses it fail.
class NSPredicate {
public:
    enum class Op { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };
    enum class Kind { Comparison, And, Or, In };

    static std::shared_ptr<NSPredicate> compare(std::string key, Op op, NSAttributeValue value);
    static std::shared_ptr<NSPredicate> equals(std::string key, NSAttributeValue value);
    // An empty optional is the empty value: it matches no row.
    template <class T>
    static std::shared_ptr<NSPredicate> compare(std::string key, Op op, const std::optional<T>& value) {
        return compare(std::move(key), op, value ? NSAttributeValue(*value) : NSAttributeValue());
    }
    template <class T>
    static std::shared_ptr<NSPredicate> equals(std::string key, const std::optional<T>& value) {
        return compare(std::move(key), Op::Equal, value);
    }
    // The attribute equals one of the texts ("key IN %@" with an array); the
    // whole list is one bound value, however long. An empty list matches no row.
    static std::shared_ptr<NSPredicate> in(std::string key, std::vector<std::string> texts);
    // An empty AND matches every row, an empty OR none.
    static std::shared_ptr<NSPredicate> andPredicates(std::vector<std::shared_ptr<NSPredicate>> parts);
    static std::shared_ptr<NSPredicate> orPredicates(std::vector<std::shared_ptr<NSPredicate>> parts);

    Kind kind() const { return kind_; }
    const std::string& key() const { return key_; }
    Op op() const { return op_; }
    const NSAttributeValue& value() const { return value_; }
    const std::vector<std::shared_ptr<NSPredicate>>& subpredicates() const { return parts_; }
    // The texts of an In predicate.
    const std::vector<std::string>& texts() const { return texts_; }
    // Why this predicate (or a part of it) cannot be used, or nothing.
    const std::optional<std::string>& refusal() const { return refusal_; }

    // For log lines, e.g. (t_id == "tdr-1") AND (start_date >= 2024-03-15 12:00:00 +0000).
    std::string description() const;

private:
    NSPredicate() = default;
    static std::shared_ptr<NSPredicate> compound(Kind kind, std::vector<std::shared_ptr<NSPredicate>> parts);

    Kind kind_ = Kind::Comparison;
    std::string key_;
    Op op_ = Op::Equal;
    NSAttributeValue value_;
    std::vector<std::shared_ptr<NSPredicate>> parts_;
    std::vector<std::string> texts_;
    std::optional<std::string> refusal_;
};

const char* predicateOperatorSymbol(NSPredicate::Op op);
