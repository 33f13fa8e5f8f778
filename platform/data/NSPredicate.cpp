/*
 * Builds the nodes of a fetch condition and settles, while building, whether each can be used. A
 * factory that meets an unusable piece still returns a node, with the reason in refusal_, and
 * compound() copies the first reason found among its parts, so the root alone answers for the
 * whole tree. description() renders a tree as text and changes nothing.
 */
#include "platform/data/NSPredicate.h"

#include "platform/foundation/SystemLog.h"

std::shared_ptr<NSPredicate> NSPredicate::compare(std::string key, Op op, NSAttributeValue value) {
    std::shared_ptr<NSPredicate> p(new NSPredicate());
    p->key_ = std::move(key);
    p->op_ = op;
    p->value_ = std::move(value);
    // The refusal quotes description(), so the key, operator and value must be in place before
    // this test.
    if (std::holds_alternative<Decimal>(p->value_)) {
        p->refusal_ = "decimal values cannot be compared in a fetch: " + p->description();
        SystemLog::write("NSPredicate: refused, " + *p->refusal_);
    }
    return p;
}

std::shared_ptr<NSPredicate> NSPredicate::equals(std::string key, NSAttributeValue value) {
    return compare(std::move(key), Op::Equal, std::move(value));
}

std::shared_ptr<NSPredicate> NSPredicate::in(std::string key, std::vector<std::string> texts) {
    std::shared_ptr<NSPredicate> p(new NSPredicate());
    p->kind_ = Kind::In;
    p->key_ = std::move(key);
    p->texts_ = std::move(texts);
    return p;
}

std::shared_ptr<NSPredicate> NSPredicate::andPredicates(std::vector<std::shared_ptr<NSPredicate>> parts) {
    return compound(Kind::And, std::move(parts));
}

std::shared_ptr<NSPredicate> NSPredicate::orPredicates(std::vector<std::shared_ptr<NSPredicate>> parts) {
    return compound(Kind::Or, std::move(parts));
}

std::shared_ptr<NSPredicate> NSPredicate::compound(Kind kind, std::vector<std::shared_ptr<NSPredicate>> parts) {
    std::shared_ptr<NSPredicate> p(new NSPredicate());
    p->kind_ = kind;
    p->parts_ = std::move(parts);
    for (const auto& part : p->parts_) {
        if (!part) {
            // A missing part would silently widen or narrow the condition.
            p->refusal_ = "a compound predicate has a missing part";
            SystemLog::write("NSPredicate: refused, " + *p->refusal_);
            break;
        }
        // The reason was logged where it arose, so it is only copied here. As each compound does
        // the same, a refusal at any depth reaches the root.
        if (part->refusal_) {
            p->refusal_ = part->refusal_;
            break;
        }
    }
    return p;
}

std::string NSPredicate::description() const {
    if (kind_ == Kind::Comparison)
        return key_ + " " + predicateOperatorSymbol(op_) + " " + describeAttributeValue(value_);
    if (kind_ == Kind::In) {
        std::string list;
        // The emptiness of the list decides on the separator. This works even when the first text
        // is empty, because its two quotes are already there: the texts a and b give "a", "b".
        for (const auto& text : texts_) list += (list.empty() ? "\"" : ", \"") + text + "\"";
        return key_ + " IN {" + list + "}";
    }
    if (parts_.empty()) return kind_ == Kind::And ? "TRUEPREDICATE" : "FALSEPREDICATE";
    std::string text;
    for (const auto& part : parts_) {
        if (!text.empty()) text += kind_ == Kind::And ? " AND " : " OR ";
        // A refused compound keeps its parts as they were given, null ones included, so a null has
        // to be printable here.
        text += "(" + (part ? part->description() : std::string("nil")) + ")";
    }
    return text;
}

const char* predicateOperatorSymbol(NSPredicate::Op op) {
    switch (op) {
        case NSPredicate::Op::Equal: return "==";
        case NSPredicate::Op::NotEqual: return "!=";
        case NSPredicate::Op::Less: return "<";
        case NSPredicate::Op::LessOrEqual: return "<=";
        case NSPredicate::Op::Greater: return ">";
        case NSPredicate::Op::GreaterOrEqual: return ">=";
    }
    return "?";
}
