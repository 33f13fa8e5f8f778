/*
 * Turns the text of a CREATE statement into lists of tagged words, so that statements can be
 * compared without regard to layout. The constructor has the whole text cut into words first, then
 * walks them once, counting bracket depth, and files them as head, parts and tail. A text that
 * cannot be read this way leaves wellFormed_ false, which makes the object unequal to everything,
 * itself included.
 */
#include "platform/data/SchemaStatement.h"

#include <cstddef>

namespace {
// The normal form starts with its kind ("name:", "text:" or "word:"), while punctuation is the
// bare character, so a quoted bracket or comma is never taken for a real one. The range begin to
// end, end excluded, points into the source text.
struct Word {
    std::string normal;
    std::size_t begin;
    std::size_t end;
};

// SQLite folds the case of ASCII letters only.
std::string folded(std::string s) {
    for (auto& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

bool isWordByte(unsigned char c) {
    // Bytes from 0x80 up count as word bytes, so a name in UTF-8 is not split in the middle of a
    // character.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
           c >= 0x80;
}

// Up to the closing quote; a doubled quote stands for itself (not within [...]).
bool readQuoted(const std::string& sql, std::size_t& i, char close, bool doubling, std::string* content) {
    // Enters with i on the opening quote and leaves it just past the closing one; false means the
    // text ended first. With doubling, "a""b" yields a"b.
    for (++i; i < sql.size(); ++i) {
        if (sql[i] != close) {
            *content += sql[i];
            continue;
        }
        if (doubling && i + 1 < sql.size() && sql[i + 1] == close) {
            *content += close;
            ++i;
            continue;
        }
        ++i;
        return true;
    }
    return false;
}

bool tokenize(const std::string& sql, std::vector<Word>* words) {
    std::size_t i = 0;
    while (i < sql.size()) {
        const unsigned char c = static_cast<unsigned char>(sql[i]);
        const std::size_t begin = i;
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
            ++i;
        } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
            while (i < sql.size() && sql[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
            const auto close = sql.find("*/", i + 2);
            if (close == std::string::npos) return false;
            i = close + 2;
        } else if (c == '"' || c == '`' || c == '[') {
            std::string name;
            if (!readQuoted(sql, i, c == '[' ? ']' : char(c), c != '[', &name)) return false;
            words->push_back({"name:" + folded(name), begin, i});
        } else if (c == '\'') {
            std::string text;
            if (!readQuoted(sql, i, '\'', true, &text)) return false;
            // A string keeps its letter case, unlike a name: 'A' and 'a' are different values.
            words->push_back({"text:" + text, begin, i});
        } else if (isWordByte(c)) {
            while (i < sql.size() && isWordByte(static_cast<unsigned char>(sql[i]))) ++i;
            words->push_back({"word:" + folded(sql.substr(begin, i - begin)), begin, i});
        } else {
            ++i;
            words->push_back({std::string(1, char(c)), begin, i});
        }
    }
    return true;
}

std::vector<std::string> normals(const std::vector<Word>& words, std::size_t from, std::size_t to) {
    std::vector<std::string> out;
    for (std::size_t k = from; k < to; ++k) out.push_back(words[k].normal);
    return out;
}
}  // namespace

SchemaStatement::SchemaStatement(const std::string& sql) {
    std::vector<Word> words;
    if (!tokenize(sql, &words)) {
        wellFormed_ = false;
        return;
    }
    std::size_t open = 0;
    while (open < words.size() && words[open].normal != "(") ++open;
    if (open == words.size()) {
        wellFormed_ = false;
        return;
    }
    head_ = normals(words, 0, open);
    int depth = 0;
    std::size_t partBegin = open + 1;
    // Here end is the index of the comma or closing bracket that ends the part, and the next part
    // begins behind it. A part without words is still added, with empty text; the test keeps
    // words[end - 1] from reaching before the part.
    auto endPart = [&](std::size_t end) {
        Part part;
        part.words = normals(words, partBegin, end);
        if (end > partBegin) part.text = sql.substr(words[partBegin].begin, words[end - 1].end - words[partBegin].begin);
        parts_.push_back(std::move(part));
        partBegin = end + 1;
    };
    // Starting on the bracket itself raises the depth to 1 at once. Only commas at that depth
    // split: (a TEXT, b DECIMAL(10,2)) gives two parts, since the comma between 10 and 2 is met at
    // depth 2.
    for (std::size_t k = open; k < words.size(); ++k) {
        const auto& normal = words[k].normal;
        if (normal == "(") {
            ++depth;
        } else if (normal == ")") {
            if (--depth == 0) {
                endPart(k);
                tail_ = normals(words, k + 1, words.size());
                return;
            }
        } else if (normal == "," && depth == 1) {
            endPart(k);
        }
    }
    wellFormed_ = false;  // the bracket is never closed
}
