#pragma once
#include <string>
#include <vector>

// A CREATE statement as SQLite keeps it in a store's schema, read as words so
// that two statements compare by what they make: spacing, comments and the
// letter case of keywords and names do not count, and "x", [x] and `x` are
// one name (a bare word or a string stays a different word). The statement is
// split at its first bracket: the words before it, each part of the bracket
// (split at its own commas: a table's columns and constraints, an index's
// columns) and the words after it.
class SchemaStatement {
public:
    explicit SchemaStatement(const std::string& sql);

    struct Part {
        std::vector<std::string> words;
        std::string text;  // as written, for telling which part differs
        bool operator==(const Part& other) const { return words == other.words; }
    };
    const std::vector<std::string>& head() const { return head_; }
    const std::vector<Part>& parts() const { return parts_; }
    const std::vector<std::string>& tail() const { return tail_; }
    // False when a quote, comment or bracket is left open, or nothing is in brackets.
    bool wellFormed() const { return wellFormed_; }

    bool operator==(const SchemaStatement& other) const {
        return wellFormed_ && other.wellFormed_ && head_ == other.head_ && parts_ == other.parts_ &&
               tail_ == other.tail_;
    }

private:
    std::vector<std::string> head_;
    std::vector<Part> parts_;
    std::vector<std::string> tail_;
    bool wellFormed_ = true;
};
