#pragma once
#include <cstdint>

// What a kept way of an OpenStreetMap extract is on the map: a road of a
// class, a waterway, or an area of water or land use. The numbers are stored
// in the road map's index.
enum class RoadMapFeature : std::uint8_t {
    Motorway,
    Trunk,
    Primary,
    Secondary,
    Tertiary,
    Street,   // unclassified, residential, living street, road
    Service,
    Track,
    Path,     // footway, cycleway, path, pedestrian, steps, bridleway
    River,    // a river or canal's line
    Stream,   // a stream, ditch or drain
    Water,    // an area of water
    Wood,
    Green,    // grass, meadow, park, farmland
    Built,    // residential, commercial, industrial, retail land
    Count
};

constexpr int kRoadMapFeatureCount = static_cast<int>(RoadMapFeature::Count);

// The first zoom a feature is drawn at: major roads from afar, streets close in.
constexpr int minimumZoomOf(RoadMapFeature feature) {
    constexpr int zooms[kRoadMapFeatureCount] = {5, 6, 8, 9, 11, 13, 15, 14, 15, 9, 13, 8, 10, 12, 11};
    return zooms[static_cast<int>(feature)];
}

constexpr bool isArea(RoadMapFeature feature) { return feature >= RoadMapFeature::Water; }
constexpr bool isRoad(RoadMapFeature feature) { return feature <= RoadMapFeature::Path; }
