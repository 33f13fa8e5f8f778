/*
 * Keeps a text with its attributes as runs counted in UTF-16 units, not bytes. The runs lie in
 * order, without gaps, from 0 to the text's length, and an empty text has none. The mutable
 * class's edits all go through changeAttributes, which splits the runs at the range's ends,
 * changes the pieces inside and has mergeRuns join equal neighbours again.
 */
#include "platform/ui/NSAttributedString.h"

#include <algorithm>
#include <stdexcept>

#include "platform/ui/UTF16Text.h"

NSAttributedString::NSAttributedString(std::string string, const NSAttributes& attributes)
    : string_(std::move(string)), length_(UTF16Text::length(string_)) {
    if (length_ > 0) runs_.push_back(Run{NSRange{0, length_}, attributes});
}

// An index at or past the end falls in no run and gives empty attributes.
NSAttributes NSAttributedString::attributesAtIndex(std::size_t index) const {
    for (const auto& run : runs_)
        if (index >= run.range.location && index < NSMaxRange(run.range)) return run.attributes;
    return {};
}

void NSAttributedString::changeAttributes(NSRange range, const std::function<void(NSAttributes&)>& change) {
    // Subtracting after the first test avoids the overflow that location + length could have.
    if (range.location > length_ || range.length > length_ - range.location)
        throw std::out_of_range("attribute range outside a text of " + std::to_string(length_) + " UTF-16 units");
    if (range.length == 0) return;
    std::vector<Run> split;
    const std::size_t from = range.location;
    const std::size_t to = NSMaxRange(range);
    for (const auto& run : runs_) {
        std::size_t start = run.range.location;
        // For a run over 0 to 10 and a range from 3 to 7 the cuts are 0, 3, 7 and 10. A run
        // outside the range has both inner cuts clamped to one end, so its middle piece is empty
        // and skipped.
        std::size_t end = NSMaxRange(run.range);
        // The parts of this run before, inside and after the range.
        std::size_t cuts[4] = {start, std::clamp(from, start, end), std::clamp(to, start, end), end};
        for (int i = 0; i < 3; ++i) {
            if (cuts[i + 1] <= cuts[i]) continue;
            Run piece{NSRange{cuts[i], cuts[i + 1] - cuts[i]}, run.attributes};
            if (i == 1) change(piece.attributes);
            split.push_back(std::move(piece));
        }
    }
    runs_ = std::move(split);
    mergeRuns();
}

void NSAttributedString::mergeRuns() {
    std::vector<Run> merged;
    for (auto& run : runs_) {
        // Neighbouring runs touch, so adding the length is enough to join them.
        if (!merged.empty() && merged.back().attributes == run.attributes)
            merged.back().range.length += run.range.length;
        else
            merged.push_back(std::move(run));
    }
    runs_ = std::move(merged);
}

void NSMutableAttributedString::addAttribute(const std::string& name, NSTextAttributeValue value, NSRange range) {
    changeAttributes(range, [&](NSAttributes& attributes) { attributes[name] = value; });
}

void NSMutableAttributedString::addAttributes(const NSAttributes& attributes, NSRange range) {
    changeAttributes(range, [&](NSAttributes& current) {
        for (const auto& [name, value] : attributes) current[name] = value;
    });
}

void NSMutableAttributedString::removeAttribute(const std::string& name, NSRange range) {
    changeAttributes(range, [&](NSAttributes& attributes) { attributes.erase(name); });
}
