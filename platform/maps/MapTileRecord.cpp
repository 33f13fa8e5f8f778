#include "platform/maps/MapTileRecord.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Control bytes in a validator would end or split the header it is sent in.
bool sendable(const std::string& value) {
    for (unsigned char c : value)
        if ((c < 0x20 && c != '\t') || c == 0x7F) return false;
    return true;
}

std::string kept(const std::string& validator) {
    return validator.size() <= MapTileRecord::kLongestValidator ? MapTileRecord::escaped(validator) : std::string();
}

// A validator field: absent is empty; a non-string is a damaged record.
bool readValidator(const nlohmann::json& record, const char* name, std::string& into) {
    const auto field = record.find(name);
    if (field == record.end()) return true;
    if (!field->is_string()) return false;
    into = MapTileRecord::unescaped(field->get<std::string>());
    if (into.size() > MapTileRecord::kLongestValidator || !sendable(into)) into.clear();
    return true;
}

}  // namespace

std::string MapTileRecord::escaped(const std::string& bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size());
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7F && c != '%') {
            text += static_cast<char>(c);
        } else {
            text += '%';
            text += kHex[c >> 4];
            text += kHex[c & 0xF];
        }
    }
    return text;
}

std::string MapTileRecord::unescaped(const std::string& text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            bytes += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            bytes += text[i];
        }
    }
    return bytes;
}

std::string MapTileRecord::write(const CachedMapTile& tile) {
    // JSON has no infinities or NaN: such a time is written as long past, so the tile is asked for again.
    const double freshUntil = std::isfinite(tile.freshUntil) ? tile.freshUntil : 0;
    return nlohmann::json{{"fresh_until", freshUntil},
                          {"etag", kept(tile.etag)},
                          {"last_modified", kept(tile.lastModified)}}
        .dump();
}

bool MapTileRecord::read(const std::string& text, CachedMapTile& tile) {
    // A record is one flat object: anything nested is cut off while parsing, so no deep tree is built.
    bool nested = false;
    const auto record = nlohmann::json::parse(
        text,
        [&nested](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
            if (depth > 1) nested = true;
            return !nested;
        },
        false);
    if (nested || !record.is_object()) return false;
    CachedMapTile read;
    if (const auto fresh = record.find("fresh_until"); fresh != record.end()) {
        if (!fresh->is_number()) return false;
        read.freshUntil = fresh->get<double>();
        if (!std::isfinite(read.freshUntil)) return false;
    }
    if (!readValidator(record, "etag", read.etag) || !readValidator(record, "last_modified", read.lastModified))
        return false;
    tile.freshUntil = read.freshUntil;
    tile.etag = std::move(read.etag);
    tile.lastModified = std::move(read.lastModified);
    return true;
}
