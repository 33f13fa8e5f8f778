#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/ui/NSParagraphStyle.h"
#include "platform/ui/NSRange.h"
#include "platform/ui/UIColor.h"

class UIFont;  // the drawing library's font

// Attribute names the screens set.
inline const std::string NSForegroundColorAttributeName = "NSColor";
inline const std::string NSBackgroundColorAttributeName = "NSBackgroundColor";
inline const std::string NSFontAttributeName = "NSFont";
inline const std::string NSParagraphStyleAttributeName = "NSParagraphStyle";

using NSTextAttributeValue =
    std::variant<std::shared_ptr<UIColor>, std::shared_ptr<UIFont>, std::shared_ptr<NSParagraphStyle>>;
using NSAttributes = std::map<std::string, NSTextAttributeValue>;

// Text with attributes over stretches of it. Ranges count UTF-16 code units
// (NSRange). Never changes once made; NSMutableAttributedString is built up.
class NSAttributedString {
public:
    explicit NSAttributedString(std::string string = "", const NSAttributes& attributes = {});
    virtual ~NSAttributedString() = default;

    const std::string& string() const { return string_; }
    // In UTF-16 code units.
    std::size_t length() const { return length_; }

    // One stretch of equal attributes; together the runs cover the whole text
    // in order, with no empty run (an empty text has none).
    struct Run {
        NSRange range;
        NSAttributes attributes;
    };
    const std::vector<Run>& runs() const { return runs_; }
    // The attributes at a unit index; empty past the end.
    NSAttributes attributesAtIndex(std::size_t index) const;

    // The value of one attribute at `index`, when it is set there and of type T.
    template <class T>
    std::shared_ptr<T> attribute(const std::string& name, std::size_t index) const;

protected:
    // Applies `change` to the attributes over `range`, splitting runs at its
    // ends. Throws std::out_of_range when the range does not lie inside the text.
    void changeAttributes(NSRange range, const std::function<void(NSAttributes&)>& change);

private:
    void mergeRuns();

    std::string string_;
    std::size_t length_ = 0;
    std::vector<Run> runs_;
};

class NSMutableAttributedString : public NSAttributedString {
public:
    using NSAttributedString::NSAttributedString;
    explicit NSMutableAttributedString(const NSAttributedString& other) : NSAttributedString(other) {}

    // Sets (or replaces) one attribute over the range; std::out_of_range for a
    // range outside the text.
    void addAttribute(const std::string& name, NSTextAttributeValue value, NSRange range);
    void addAttributes(const NSAttributes& attributes, NSRange range);
    void removeAttribute(const std::string& name, NSRange range);
};

template <class T>
std::shared_ptr<T> NSAttributedString::attribute(const std::string& name, std::size_t index) const {
    auto attributes = attributesAtIndex(index);
    auto it = attributes.find(name);
    if (it == attributes.end()) return nullptr;
    if (auto value = std::get_if<std::shared_ptr<T>>(&it->second)) return *value;
    return nullptr;
}

// One attribute of a set (title text attributes), when it is there and of type T.
template <class T>
std::shared_ptr<T> attributeIn(const NSAttributes& attributes, const std::string& name) {
    auto it = attributes.find(name);
    if (it == attributes.end()) return nullptr;
    if (auto value = std::get_if<std::shared_ptr<T>>(&it->second)) return *value;
    return nullptr;
}
