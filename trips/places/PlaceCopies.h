#pragma once
#include <memory>

struct PlaceData;

// The places an entry screen edits are copies of its caller's, so nothing the
// user tries reaches the caller before a Save went through.
namespace PlaceCopies {
// A copy of the place, or a new empty place for none.
std::shared_ptr<PlaceData> workingCopy(const std::shared_ptr<PlaceData>& place);
// The caller's place takes what the user chose (its identifier stays); with
// no caller's place the edited one is the result.
std::shared_ptr<PlaceData> commit(const std::shared_ptr<PlaceData>& caller, const std::shared_ptr<PlaceData>& edited);
// Takes a search result's name, address and coordinates (the identifier stays).
void takeFound(PlaceData& place, const PlaceData& found);
}  // namespace PlaceCopies
