#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/maps/RoadMapFeature.h"

struct OsmExtract;

// The ways of an extract in one compact file, made once and read in place
// (mapped into memory) by every start after: each way's feature, name and
// Web Mercator points in fixed point (the world's width is 2^32), and for
// each feature a grid of cells at the zoom it is first drawn at, naming the
// ways that cross each cell. A tile of zoom z lies inside one cell of every
// feature drawn at z, so finding its ways costs one look-up per feature.
// The file remembers the size and time of the extract it was made from; a
// changed extract makes it stale. Safe to read from any thread once open.
class RoadMapIndex {
public:
    // What identifies the extract the index was made from.
    struct Source {
        std::uint64_t bytes = 0;
        std::int64_t modifiedNanoseconds = 0;
        friend bool operator==(const Source&, const Source&) = default;
    };
    static Source sourceOf(const std::filesystem::path& extract);

    struct Way {
        RoadMapFeature feature;
        std::string_view name;
        const std::uint32_t* points;  // x, y, x, y, ...
        std::uint32_t pointCount;
        std::uint32_t minX, minY, maxX, maxY;
    };

    // The most grid entries (a way in a cell) the index of an extract of
    // `extractBytes` may hold: far more than real roads need, so a few ways
    // spanning the world cannot take the machine's memory and disk.
    static std::uint64_t mostEntriesFor(std::uint64_t extractBytes);
    // The most cells the walk along an extract's lines may visit (a cell
    // once for every piece of a line that passes it): a line may go back and
    // forth over the same cells, so the entries alone do not bound the time.
    static std::uint64_t mostCellsWalkedFor(std::uint64_t extractBytes);

    // What making an index took and left out.
    struct Work {
        // Cells visited, each once for every piece of a line (or area) that visits it.
        std::uint64_t cellsWalked = 0;
        // Lines whose pieces would have walked more cells than the extract's
        // size allows; the smallest are kept first, the others left out.
        std::uint64_t linesLeftOut = 0;
    };

    // Writes the extract's index to `file` (through a file beside it, put in
    // its place once whole; no link in the container is followed); false and
    // `error` when it cannot be written or the extract needs more entries
    // than its size allows (found while indexing, before they are kept).
    // False with `error` empty, at once, when `stopped` says so. `work`,
    // when given, tells what it took.
    static bool write(const OsmExtract& extract, const Source& source, const std::filesystem::path& file,
                      std::string& error, const std::function<bool()>& stopped = {}, Work* work = nullptr);
    // The index in `file` when it is whole and made from `source`; else
    // nullptr, with `error` saying why (empty when it is only missing). What
    // is not a regular file (a FIFO, a folder, a link) is refused unopened.
    static std::shared_ptr<const RoadMapIndex> open(const std::filesystem::path& file, const Source& source,
                                                    std::string& error);

    ~RoadMapIndex();
    RoadMapIndex(const RoadMapIndex&) = delete;
    RoadMapIndex& operator=(const RoadMapIndex&) = delete;

    std::size_t wayCount() const;
    // Entries of the grid: each way once for each cell it crosses.
    std::size_t entryCount() const;
    Way way(std::uint32_t index) const;
    // Appends the ways of a feature that may cross the tile (zoom, x, y), each
    // once; none below the zoom the feature is first drawn at.
    void waysNear(RoadMapFeature feature, int zoom, std::uint32_t tileX, std::uint32_t tileY,
                  std::vector<std::uint32_t>& found) const;
    // Whether any way lies in the area (in fixed-point world units).
    bool covers(std::uint64_t minX, std::uint64_t minY, std::uint64_t maxX, std::uint64_t maxY) const;

private:
    struct Mapping;
    explicit RoadMapIndex(std::unique_ptr<Mapping> mapping);
    std::unique_ptr<Mapping> mapping_;
};
