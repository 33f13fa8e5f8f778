/*
 * Reads a folder's list of towns into memory and finds towns by nearness, by a box of coordinates
 * or by the start of a name. load() streams cities.json through TownReader, appends entries to
 * towns_ with their texts in pool_, and then build() orders towns_ as a k-d tree that search()
 * walks without any links between nodes. The sorted name list is made on the first name search and
 * refers to towns by their position, so towns_ must keep its order once built. shared() keeps one
 * finished index per folder.
 */
#include "platform/maps/PlaceIndex.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <numbers>

#include <nlohmann/json.hpp>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "platform/foundation/BoundedFile.h"

namespace {

using json = nlohmann::json;

// On the unit sphere, straight-line distance ranks towns as distance over the ground does, and
// there is no seam at longitude 180. Latitude 0, longitude 0 becomes (1, 0, 0), and longitude 90
// becomes (0, 1, 0) but for rounding.
void toUnitSphere(double latitude, double longitude, float out[3]) {
    double phi = latitude * std::numbers::pi / 180, lambda = longitude * std::numbers::pi / 180;
    out[0] = static_cast<float>(std::cos(phi) * std::cos(lambda));
    out[1] = static_cast<float>(std::cos(phi) * std::sin(lambda));
    out[2] = static_cast<float>(std::sin(phi));
}

// The root is left out because only the order of distances matters; search() must therefore
// compare it with squared values too.
float squaredDistance(const float* a, const float* b) {
    return (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]);
}

// The axes take turns by depth: x, y, z, then x again. build() and search() must count depth
// alike, or the walk would look in the wrong half.
float axisOf(const float* point, int depth) { return point[depth % 3]; }

// The data's bounds: the towns of the world are some tens of MB, a region list
// well under one; the longest real place name is under a hundred letters.
constexpr std::uintmax_t kLargestTownsFile = 64u << 20;
constexpr std::uintmax_t kLargestRegionsFile = 8u << 20;
// Compared with size(), so it counts UTF-8 bytes: a name of two-byte letters reaches it at 128
// letters.
constexpr std::size_t kLongestName = 256;

// A coordinate as the data writes it: a number or a text holding one.
std::optional<double> coordinate(const json& value) {
    if (value.is_number()) return value.get<double>();
    if (!value.is_string()) return std::nullopt;
    const auto& text = value.get_ref<const std::string&>();
    // stod throws when the text starts with no number or the number does not fit a double; both
    // end as no coordinate.
    try {
        std::size_t used = 0;
        double number = std::stod(text, &used);
        // The whole text must be used up: "12.5N" stops after four of its five characters and is
        // refused.
        if (used != text.size()) return std::nullopt;
        return number;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string text(const json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Gives nullopt for a file that cannot be read or is larger than maxBytes, with the reason in
// `error` when the caller passed one.
std::optional<std::string> readFile(const std::string& path, std::uintmax_t maxBytes, std::string* error) {
    auto contents = BoundedFile::read(path, maxBytes);
    if (contents.outcome == BoundedFile::Outcome::Read) return std::move(contents.bytes);
    if (error)
        *error = contents.outcome == BoundedFile::Outcome::Missing ? "no " + path : path + " " + contents.why;
    return std::nullopt;
}

// Region names by "CC.A1" code; the data's admin1 field is only the code.
std::map<std::string, std::string> regionNames(const std::string& folder) {
    std::map<std::string, std::string> names;
    // No error is asked for because region names are optional: without them load() falls back on
    // the codes.
    const auto bytes = readFile(folder + "/admin1.json", kLargestRegionsFile, nullptr);
    if (!bytes) return names;
    // With exceptions turned off, malformed JSON yields a discarded value, which the array test
    // below turns away.
    const auto parsed = json::parse(*bytes, nullptr, false);
    if (!parsed.is_array()) return names;
    // When a code occurs twice the first entry stays, since emplace leaves an existing key alone.
    for (const auto& entry : parsed)
        if (entry.is_object()) names.emplace(text(entry, "code"), text(entry, "name"));
    return names;
}

// One town's fields as the reader meets them.
struct TownFields {
    // Held as raw JSON so that a field of an unexpected type does not end the reading; load()
    // judges the types town by town.
    json name, lat, lng, country, admin1;
    void clear() { *this = TownFields{}; }
    // Points into this object, or is null for a field that is not kept.
    json* slot(const std::string& key) {
        if (key == "name") return &name;
        if (key == "lat") return &lat;
        if (key == "lng") return &lng;
        if (key == "country") return &country;
        if (key == "admin1") return &admin1;
        return nullptr;
    }
};

// Reads the list of towns as it streams by, handing each to `take`: only one
// town is held at a time, never the whole document.
class TownReader : public nlohmann::json_sax<json> {
public:
    // `stopped` is kept by reference and must outlive the reader.
    TownReader(std::function<void(const TownFields&)> take, const PlaceIndex::Stopped& stopped)
        : take_(std::move(take)), stopped_(stopped) {}
    bool listSeen() const { return listSeen_; }
    bool wasStopped() const { return wasStopped_; }

    // A null is stored like any value and later fails the type checks in load(), as an absent
    // field does.
    bool null() override { return value(json()); }
    bool boolean(bool v) override { return value(v); }
    bool number_integer(number_integer_t v) override { return value(v); }
    bool number_unsigned(number_unsigned_t v) override { return value(v); }
    bool number_float(number_float_t v, const string_t&) override { return value(v); }
    bool string(string_t& v) override { return value(std::move(v)); }
    bool binary(binary_t&) override { return value(json()); }
    bool start_object(std::size_t) override {
        // Returning false from a handler ends the parse. Here listSeen_ is still false, which lets
        // load() tell a wrong document from broken JSON.
        if (depth_ == 0) return false;  // the document must be a list
        // Cleared at each town, so a field absent from this one is not inherited from the one
        // before.
        if (depth_ == 1) town_.clear();
        ++depth_;
        slot_ = nullptr;
        return true;
    }
    bool key(string_t& key) override {
        // Only keys directly inside a town count; a "name" in an object nested within it lies at
        // depth 3 and is passed over.
        slot_ = depth_ == 2 ? town_.slot(key) : nullptr;
        return true;
    }
    bool end_object() override {
        // Back at depth 1 a town is complete; closing a nested object leaves the depth higher and
        // hands over nothing.
        if (--depth_ == 1) {
            take_(town_);
            // The question is put after towns 256, 512 and so on, to keep its cost off the other
            // towns. The town just finished has already been taken.
            if (stopped_ && ++taken_ % kTownsBetweenAsks == 0 && stopped_()) {
                wasStopped_ = true;
                return false;
            }
        }
        slot_ = nullptr;
        return true;
    }
    bool start_array(std::size_t) override {
        if (depth_ == 0) listSeen_ = true;
        ++depth_;
        slot_ = nullptr;
        return true;
    }
    bool end_array() override {
        --depth_;
        slot_ = nullptr;
        return true;
    }
    // Ends the parse with false instead of an exception.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    // Stores a value where the last key pointed, then forgets the key, so one key takes at most
    // one value. A lone value as the whole document is refused.
    bool value(json v) {
        if (depth_ == 0) return false;
        if (depth_ == 2 && slot_) *slot_ = std::move(v);
        slot_ = nullptr;
        return true;
    }

    static constexpr std::size_t kTownsBetweenAsks = 256;
    std::function<void(const TownFields&)> take_;
    const PlaceIndex::Stopped& stopped_;
    TownFields town_;
    // Points into town_ and stays valid across clear(), which assigns in place.
    json* slot_ = nullptr;
    // 0 is outside the list, 1 between its towns, 2 among a town's fields, and more within nested
    // values.
    int depth_ = 0;
    std::size_t taken_ = 0;
    bool listSeen_ = false;
    bool wasStopped_ = false;
};
// A name as it is compared: case folded, accents taken off ("Zürich" and
// "zurich" are one), so a person types a town as they would say it.
std::string folded(const std::string& text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* decompose = icu::Normalizer2::getNFDInstance(status);
    icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(text);
    // Folding goes further than lower case: "Straße" becomes "strasse".
    unicode.foldCase();
    // Decomposing splits an accented letter into its base and its marks, so "ü" becomes "u" and a
    // separate diaeresis that the loop drops. Without a normalizer the text stays folded only.
    if (U_SUCCESS(status)) unicode = decompose->normalize(unicode, status);
    icu::UnicodeString bare;
    // Steps by whole code points, since a character may take two UTF-16 units.
    for (int32_t i = 0; i < unicode.length();) {
        const UChar32 c = unicode.char32At(i);
        if (u_getCombiningClass(c) == 0 && u_charType(c) != U_NON_SPACING_MARK) bare.append(c);
        i += U16_LENGTH(c);
    }
    std::string out;
    bare.toUTF8String(out);
    return out;
}

}  // namespace

// The lock is held through the load, so a second caller waits for the first one's result rather
// than reading the files again. A failed or stopped load is not remembered, and the next call
// tries anew.
std::shared_ptr<const PlaceIndex> PlaceIndex::shared(const std::string& folder, std::string* error,
                                                     const Stopped& stopped) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const PlaceIndex>> loaded;
    std::lock_guard lock(mutex);
    if (auto it = loaded.find(folder); it != loaded.end()) return it->second;
    auto index = load(folder, error, stopped);
    if (index) loaded.emplace(folder, index);
    return index;
}

// Goes through all towns and returns those in the box, edges included, nearest to its middle first
// and at most `limit` of them.
std::vector<Town> PlaceIndex::townsWithin(double south, double west, double north, double east,
                                          std::size_t limit) const {
    // A box with west 170 and east -170 spans the date line, so there a town need pass only one of
    // the two longitude tests.
    const bool acrossDateLine = west > east;
    std::vector<std::uint32_t> inside;
    for (std::size_t i = 0; i < towns_.size(); ++i) {
        const Entry& town = towns_[i];
        if (town.latitude < south || town.latitude > north) continue;
        const bool eastOfWest = town.longitude >= west, westOfEast = town.longitude <= east;
        if (acrossDateLine ? (eastOfWest || westOfEast) : (eastOfWest && westOfEast))
            inside.push_back(static_cast<std::uint32_t>(i));
    }
    // Adding 360 puts the middle on the short way across the date line: west 170 and east -160
    // give 185, which is brought back to -175 below.
    const double middleLongitude = acrossDateLine ? (west + east + 360) / 2 : (west + east) / 2;
    float middle[3];
    toUnitSphere((south + north) / 2, middleLongitude > 180 ? middleLongitude - 360 : middleLongitude, middle);
    auto distance = [&](std::uint32_t i) { return squaredDistance(towns_[i].point, middle); };
    const auto shown = std::min(limit, inside.size());
    // Only the part that will be returned is put in order.
    std::partial_sort(inside.begin(), inside.begin() + static_cast<long>(shown), inside.end(),
                      [&](std::uint32_t a, std::uint32_t b) { return distance(a) < distance(b); });
    inside.resize(shown);
    std::vector<Town> towns;
    for (auto i : inside) towns.push_back(townAt(i));
    return towns;
}

// Makes the sorted name list once, whichever thread comes first. Returns false only when `stopped`
// said so, and then nothing is kept and a later call starts over.
bool PlaceIndex::prepareNameSearch(const Stopped& stopped) const {
    // The acquire here pairs with the release store below: whoever sees the flag set also sees the
    // finished list and may read it without the lock.
    if (byNameMade_.load(std::memory_order_acquire)) return true;
    std::lock_guard lock(byNameMutex_);
    // Another thread may have made the list while this one waited; the mutex already gives the
    // ordering, so a relaxed load is enough.
    if (byNameMade_.load(std::memory_order_relaxed)) return true;
    constexpr std::size_t kNamesBetweenAsks = 256;
    std::vector<std::pair<std::string, std::uint32_t>> byName;
    byName.reserve(towns_.size());
    for (std::size_t i = 0; i < towns_.size(); ++i) {
        if (stopped && i % kNamesBetweenAsks == 0 && stopped()) return false;
        byName.emplace_back(folded(pool_.c_str() + towns_[i].name), static_cast<std::uint32_t>(i));
    }
    // Sorting by folded name puts all names with one prefix side by side; equal names follow their
    // position in towns_.
    std::sort(byName.begin(), byName.end());
    // Must come before the flag is set, and the list must not change afterwards, as readers hold
    // no lock.
    byName_ = std::move(byName);
    byNameMade_.store(true, std::memory_order_release);
    return true;
}

// The whole text counts as the name here, a comma included; townsNamedBy() is the one that splits
// it.
std::vector<Town> PlaceIndex::townsNamed(const std::string& prefix, std::optional<std::pair<double, double>> near,
                                         std::size_t limit) const {
    return townsNamedIn(prefix, {}, near, limit);
}

// "Portland, Or, USA" is taken as the name prefix "Portland" and the region prefix "Or".
std::vector<Town> PlaceIndex::townsNamedBy(const std::string& text, std::optional<std::pair<double, double>> near,
                                           std::size_t limit) const {
    auto trimmed = [](std::string part) {
        const auto first = part.find_first_not_of(" \t");
        // A part of nothing but blanks becomes empty, and an empty region narrows nothing.
        if (first == std::string::npos) return std::string();
        return part.substr(first, part.find_last_not_of(" \t") - first + 1);
    };
    const auto comma = text.find(',');
    const std::string name = trimmed(text.substr(0, comma));
    if (comma == std::string::npos) return townsNamedIn(name, {}, near, limit);
    // A country or anything after the region narrows nothing further.
    const auto rest = text.substr(comma + 1);
    return townsNamedIn(name, trimmed(rest.substr(0, rest.find(','))), near, limit);
}

std::vector<Town> PlaceIndex::townsNamedIn(const std::string& prefix, const std::string& regionPrefix,
                                           std::optional<std::pair<double, double>> near, std::size_t limit) const {
    // Called without a stop function, so the list is complete once this returns.
    prepareNameSearch();
    const std::string key = folded(prefix);
    const std::string region = folded(regionPrefix);
    std::vector<std::uint32_t> found;
    // An empty prefix would match all towns, so it finds none instead.
    if (key.empty() || limit == 0) return {};
    // The search starts at the first name not below the key and ends at the first that lacks the
    // prefix. For "zur" it would pass "zurich" and stop at "zutphen". The region is compared
    // folded too, as a prefix.
    for (auto it = std::lower_bound(byName_.begin(), byName_.end(), std::make_pair(key, std::uint32_t{0}));
         it != byName_.end() && it->first.compare(0, key.size(), key) == 0; ++it)
        if (region.empty() || folded(pool_.c_str() + towns_[it->second].region).compare(0, region.size(), region) == 0)
            found.push_back(it->second);
    // With a point given, the nearest matches come first; without one, they stay in the order of
    // their folded names.
    if (near) {
        float point[3];
        toUnitSphere(near->first, near->second, point);
        auto distance = [&](std::uint32_t i) { return squaredDistance(towns_[i].point, point); };
        const auto shown = std::min(limit, found.size());
        std::partial_sort(found.begin(), found.begin() + static_cast<long>(shown), found.end(),
                          [&](std::uint32_t a, std::uint32_t b) { return distance(a) < distance(b); });
    }
    // When sorted by distance, the first `limit` entries are already the nearest, so cutting here
    // loses none of them.
    if (found.size() > limit) found.resize(limit);
    std::vector<Town> towns;
    for (auto i : found) towns.push_back(townAt(i));
    return towns;
}

// Gives a complete index or null, with the reason in `error` when one was passed.
std::shared_ptr<PlaceIndex> PlaceIndex::load(const std::string& folder, std::string* error, const Stopped& stopped) {
    const std::string path = folder + "/cities.json";
    const auto bytes = readFile(path, kLargestTownsFile, error);
    if (!bytes) return nullptr;
    auto regions = regionNames(folder);
    auto index = std::make_shared<PlaceIndex>();
    std::map<std::string, std::uint32_t> pooled;  // each region name once
    // Texts are named by their offset, not by pointer, because the pool moves as it grows. The
    // closing zero lets c_str() plus the offset be read as one text.
    auto pool = [&](const std::string& value) {
        auto offset = static_cast<std::uint32_t>(index->pool_.size());
        index->pool_ += value;
        index->pool_ += '\0';
        return offset;
    };
    TownReader reader([&](const TownFields& entry) {
        auto latitude = coordinate(entry.lat);
        auto longitude = coordinate(entry.lng);
        const std::string name = entry.name.is_string() ? entry.name.get<std::string>() : std::string();
        const std::string country = entry.country.is_string() ? entry.country.get<std::string>() : std::string();
        // An unusable entry is skipped and the rest of the list is still read.
        if (!latitude || !longitude || name.empty() || name.size() > kLongestName || std::abs(*latitude) > 90 ||
            std::abs(*longitude) > 180)
            return;
        std::string code = entry.admin1.is_string() ? entry.admin1.get<std::string>() : std::string();
        // The key takes the form of the region file's codes: country "CH" and admin1 "ZH" look up
        // "CH.ZH".
        auto found = regions.find(country + "." + code);
        // Without the region's name, its code is still better than nothing.
        std::string region = found != regions.end() && !found->second.empty() ? found->second : code;
        // An overlong region is left blank, but the town itself stays.
        if (region.size() > kLongestName) region.clear();
        Entry town{};
        toUnitSphere(*latitude, *longitude, town.point);
        town.latitude = *latitude;
        town.longitude = *longitude;
        town.name = pool(name);
        // The 0 is a placeholder, replaced at once when the region is new; a known region reuses
        // its earlier offset.
        auto [slot, added] = pooled.emplace(region, 0);
        if (added) slot->second = pool(region);
        town.region = slot->second;
        // Short country codes are filled up with blanks, which townAt() takes off again.
        town.country[0] = country.size() > 0 ? country[0] : ' ';
        town.country[1] = country.size() > 1 ? country[1] : ' ';
        index->towns_.push_back(town);
    }, stopped);
    const bool parsed = json::sax_parse(*bytes, &reader);
    // Asked first, because a stopped reading also makes sax_parse return false and would otherwise
    // pass for broken JSON.
    if (reader.wasStopped()) {
        if (error) *error = path + " was not read to its end: the reading was stopped";
        return nullptr;
    }
    if (!reader.listSeen()) {
        if (error) *error = path + " is not a list of towns";
        return nullptr;
    }
    if (!parsed) {
        if (error) *error = path + " is not JSON";
        return nullptr;
    }
    if (index->towns_.empty()) {
        if (error) *error = path + " holds no towns";
        return nullptr;
    }
    index->towns_.shrink_to_fit();
    index->pool_.shrink_to_fit();
    // Runs only after the last town is in, since it moves entries about; the name list, which
    // refers to positions, is made later.
    index->build(0, index->towns_.size(), 0);
    return index;
}

// The median along the depth's axis sits in the middle of each range, the
// nearer half before it and the farther half after it.
void PlaceIndex::build(std::size_t begin, std::size_t end, int depth) {
    // A range of one town or none is already in order, which ends the recursion.
    if (end - begin < 2) return;
    // search() computes the same middle to find the node again. Of five towns, position 2 is the
    // node, with 0 and 1 before it and 3 and 4 after.
    std::size_t middle = begin + (end - begin) / 2;
    // Only the median's place and the split around it are needed, so a full sort is spared.
    std::nth_element(towns_.begin() + static_cast<long>(begin), towns_.begin() + static_cast<long>(middle),
                     towns_.begin() + static_cast<long>(end), [depth](const Entry& a, const Entry& b) {
                         return axisOf(a.point, depth) < axisOf(b.point, depth);
                     });
    build(begin, middle, depth + 1);
    build(middle + 1, end, depth + 1);
}

// Carries `best` and `bestDistance` through the recursion, so that what one half finds narrows the
// look into the other.
void PlaceIndex::search(std::size_t begin, std::size_t end, int depth, const float point[3], std::size_t& best,
                        float& bestDistance) const {
    if (begin >= end) return;
    std::size_t middle = begin + (end - begin) / 2;
    const Entry& town = towns_[middle];
    float distance = squaredDistance(town.point, point);
    // Of towns equally far, the one met first is kept.
    if (distance < bestDistance) {
        bestDistance = distance;
        best = middle;
    }
    // The signed distance from the point to the node's splitting plane; its sign tells which half
    // the point lies in. That half is searched first, as an early near find lets more of the tree
    // be skipped.
    float split = axisOf(point, depth) - axisOf(town.point, depth);
    bool lowFirst = split < 0;
    if (lowFirst)
        search(begin, middle, depth + 1, point, best, bestDistance);
    else
        search(middle + 1, end, depth + 1, point, best, bestDistance);
    // The other side can only hold a nearer town when the splitting plane is nearer than the best.
    if (split * split < bestDistance) {
        // Both sides of the test are squares: with a split of 0.3 and a best of 0.04, 0.09 is not
        // below 0.04 and this half is left out.
        if (lowFirst)
            search(middle + 1, end, depth + 1, point, best, bestDistance);
        else
            search(begin, middle, depth + 1, point, best, bestDistance);
    }
}

Town PlaceIndex::townAt(std::size_t index) const {
    const Entry& e = towns_[index];
    // The length is given because load() writes two characters and no closing zero.
    std::string country(e.country, 2);
    while (!country.empty() && country.back() == ' ') country.pop_back();
    return Town{pool_.c_str() + e.name, pool_.c_str() + e.region, country, e.latitude, e.longitude};
}

// Gives nullopt for an empty index or a point that is not finite or out of range; otherwise there
// is a nearest town, however far away.
std::optional<Town> PlaceIndex::nearest(double latitude, double longitude) const {
    if (towns_.empty() || !std::isfinite(latitude) || !std::isfinite(longitude) || std::abs(latitude) > 90 ||
        std::abs(longitude) > 180)
        return std::nullopt;
    float point[3];
    toUnitSphere(latitude, longitude, point);
    std::size_t best = 0;
    // Starting at infinity makes the first town visited the best so far, so `best` ends on a town
    // that was really compared.
    float bestDistance = std::numeric_limits<float>::infinity();
    search(0, towns_.size(), 0, point, best, bestDistance);
    return townAt(best);
}
