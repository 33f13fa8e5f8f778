#include "platform/maps/PlaceIndex.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <numbers>

#include <nlohmann/json.hpp>

#include "platform/foundation/BoundedFile.h"

namespace {

using json = nlohmann::json;

void toUnitSphere(double latitude, double longitude, float out[3]) {
    double phi = latitude * std::numbers::pi / 180, lambda = longitude * std::numbers::pi / 180;
    out[0] = static_cast<float>(std::cos(phi) * std::cos(lambda));
    out[1] = static_cast<float>(std::cos(phi) * std::sin(lambda));
    out[2] = static_cast<float>(std::sin(phi));
}

float axisOf(const float* point, int depth) { return point[depth % 3]; }

// The data's bounds: the towns of the world are some tens of MB, a region list
// well under one; the longest real place name is under a hundred letters.
constexpr std::uintmax_t kLargestTownsFile = 64u << 20;
constexpr std::uintmax_t kLargestRegionsFile = 8u << 20;
constexpr std::size_t kLongestName = 256;

// A coordinate as the data writes it: a number or a text holding one.
std::optional<double> coordinate(const json& value) {
    if (value.is_number()) return value.get<double>();
    if (!value.is_string()) return std::nullopt;
    const auto& text = value.get_ref<const std::string&>();
    try {
        std::size_t used = 0;
        double number = std::stod(text, &used);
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
    const auto bytes = readFile(folder + "/admin1.json", kLargestRegionsFile, nullptr);
    if (!bytes) return names;
    const auto parsed = json::parse(*bytes, nullptr, false);
    if (!parsed.is_array()) return names;
    for (const auto& entry : parsed)
        if (entry.is_object()) names.emplace(text(entry, "code"), text(entry, "name"));
    return names;
}

// One town's fields as the reader meets them.
struct TownFields {
    json name, lat, lng, country, admin1;
    void clear() { *this = TownFields{}; }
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
    explicit TownReader(std::function<void(const TownFields&)> take) : take_(std::move(take)) {}
    bool listSeen() const { return listSeen_; }

    bool null() override { return value(json()); }
    bool boolean(bool v) override { return value(v); }
    bool number_integer(number_integer_t v) override { return value(v); }
    bool number_unsigned(number_unsigned_t v) override { return value(v); }
    bool number_float(number_float_t v, const string_t&) override { return value(v); }
    bool string(string_t& v) override { return value(std::move(v)); }
    bool binary(binary_t&) override { return value(json()); }
    bool start_object(std::size_t) override {
        if (depth_ == 0) return false;  // the document must be a list
        if (depth_ == 1) town_.clear();
        ++depth_;
        slot_ = nullptr;
        return true;
    }
    bool key(string_t& key) override {
        slot_ = depth_ == 2 ? town_.slot(key) : nullptr;
        return true;
    }
    bool end_object() override {
        if (--depth_ == 1) take_(town_);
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
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    bool value(json v) {
        if (depth_ == 0) return false;
        if (depth_ == 2 && slot_) *slot_ = std::move(v);
        slot_ = nullptr;
        return true;
    }

    std::function<void(const TownFields&)> take_;
    TownFields town_;
    json* slot_ = nullptr;
    int depth_ = 0;
    bool listSeen_ = false;
};

}  // namespace

std::shared_ptr<PlaceIndex> PlaceIndex::load(const std::string& folder, std::string* error) {
    const std::string path = folder + "/cities.json";
    const auto bytes = readFile(path, kLargestTownsFile, error);
    if (!bytes) return nullptr;
    auto regions = regionNames(folder);
    auto index = std::make_shared<PlaceIndex>();
    std::map<std::string, std::uint32_t> pooled;  // each region name once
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
        if (!latitude || !longitude || name.empty() || name.size() > kLongestName || std::abs(*latitude) > 90 ||
            std::abs(*longitude) > 180)
            return;
        std::string code = entry.admin1.is_string() ? entry.admin1.get<std::string>() : std::string();
        auto found = regions.find(country + "." + code);
        // Without the region's name, its code is still better than nothing.
        std::string region = found != regions.end() && !found->second.empty() ? found->second : code;
        if (region.size() > kLongestName) region.clear();
        Entry town{};
        toUnitSphere(*latitude, *longitude, town.point);
        town.latitude = *latitude;
        town.longitude = *longitude;
        town.name = pool(name);
        auto [slot, added] = pooled.emplace(region, 0);
        if (added) slot->second = pool(region);
        town.region = slot->second;
        town.country[0] = country.size() > 0 ? country[0] : ' ';
        town.country[1] = country.size() > 1 ? country[1] : ' ';
        index->towns_.push_back(town);
    });
    const bool parsed = json::sax_parse(*bytes, &reader);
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
    index->build(0, index->towns_.size(), 0);
    return index;
}

// The median along the depth's axis sits in the middle of each range, the
// nearer half before it and the farther half after it.
void PlaceIndex::build(std::size_t begin, std::size_t end, int depth) {
    if (end - begin < 2) return;
    std::size_t middle = begin + (end - begin) / 2;
    std::nth_element(towns_.begin() + static_cast<long>(begin), towns_.begin() + static_cast<long>(middle),
                     towns_.begin() + static_cast<long>(end), [depth](const Entry& a, const Entry& b) {
                         return axisOf(a.point, depth) < axisOf(b.point, depth);
                     });
    build(begin, middle, depth + 1);
    build(middle + 1, end, depth + 1);
}

void PlaceIndex::search(std::size_t begin, std::size_t end, int depth, const float point[3], std::size_t& best,
                        float& bestDistance) const {
    if (begin >= end) return;
    std::size_t middle = begin + (end - begin) / 2;
    const Entry& town = towns_[middle];
    float dx = town.point[0] - point[0], dy = town.point[1] - point[1], dz = town.point[2] - point[2];
    float distance = dx * dx + dy * dy + dz * dz;
    if (distance < bestDistance) {
        bestDistance = distance;
        best = middle;
    }
    float split = axisOf(point, depth) - axisOf(town.point, depth);
    bool lowFirst = split < 0;
    if (lowFirst)
        search(begin, middle, depth + 1, point, best, bestDistance);
    else
        search(middle + 1, end, depth + 1, point, best, bestDistance);
    // The other side can only hold a nearer town when the splitting plane is nearer than the best.
    if (split * split < bestDistance) {
        if (lowFirst)
            search(middle + 1, end, depth + 1, point, best, bestDistance);
        else
            search(begin, middle, depth + 1, point, best, bestDistance);
    }
}

Town PlaceIndex::townAt(std::size_t index) const {
    const Entry& e = towns_[index];
    std::string country(e.country, 2);
    while (!country.empty() && country.back() == ' ') country.pop_back();
    return Town{pool_.c_str() + e.name, pool_.c_str() + e.region, country, e.latitude, e.longitude};
}

std::optional<Town> PlaceIndex::nearest(double latitude, double longitude) const {
    if (towns_.empty() || !std::isfinite(latitude) || !std::isfinite(longitude) || std::abs(latitude) > 90 ||
        std::abs(longitude) > 180)
        return std::nullopt;
    float point[3];
    toUnitSphere(latitude, longitude, point);
    std::size_t best = 0;
    float bestDistance = std::numeric_limits<float>::infinity();
    search(0, towns_.size(), 0, point, best, bestDistance);
    return townAt(best);
}
