#pragma once
#include <string>

#include "platform/maps/MapTileCache.h"

// The small JSON description kept beside a cached tile: when it goes stale and
// the validators to ask for it again with. The validators are the server's
// header bytes, which need not be UTF-8: they are kept with every byte outside
// printable ASCII (and "%") written as "%XX", so the text is always valid JSON.
namespace MapTileRecord {
// Validators longer than this are not kept (the tile is then fetched whole).
inline constexpr std::size_t kLongestValidator = 8192;

std::string write(const CachedMapTile& tile);
// Fills the freshness and validators of `tile` from a record; false for one
// that is not a record: not a flat JSON object, or a field of the wrong type
// or out of range. A validator that could not be sent back in a header is
// dropped.
bool read(const std::string& text, CachedMapTile& tile);

std::string escaped(const std::string& bytes);
std::string unescaped(const std::string& text);
}  // namespace MapTileRecord
