/*
 * Packs an extract's ways into one flat file and answers tile look-ups straight from that file,
 * mapped into memory. Writing picks the lines that fit a walking budget, pairs each way with the
 * cells it touches, then sorts the pairs into cells that point into a shared list of way numbers.
 * Opening checks the counts, ranges and key order once, so the look-ups afterwards follow stored
 * offsets without checks of their own. Writer and reader must agree on the section order: header,
 * cells, way numbers, way records, points, names.
 */
#include "platform/maps/RoadMapIndex.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <unordered_set>
#include <utility>

#include "platform/foundation/NoFollowOpen.h"
#include "platform/foundation/ReplacedFile.h"
#include "platform/maps/OsmExtract.h"
#include "platform/maps/RoadMapGrid.h"

namespace {

constexpr char kMagic[8] = {'D', 'R', 'V', 'R', 'O', 'A', 'D', 'S'};
// Has to change whenever the records, the section order, the feature numbers or the grid zooms do,
// or open would take a stored file for one of the present layout.
constexpr std::uint32_t kVersion = 1;
// Cells finer than this would only multiply a street's entries.
constexpr int kFinestGridZoom = 13;

// Stored as it lies in memory, 88 bytes in the machine's own byte order. The counts are the only
// record of where the later sections begin.
struct Header {
    char magic[8];
    std::uint32_t version, featureCount;
    std::uint64_t sourceBytes;
    std::int64_t sourceTime;
    std::uint64_t cellCount, refCount, wayCount, pointCount, nameBytes;
    std::uint32_t minX, minY, maxX, maxY;
};
// The cells follow directly and start with a 64-bit key; another header length would leave them
// misaligned in the mapping.
static_assert(sizeof(Header) % 8 == 0);

// The cell's ways are refs[firstRef] up to, but not including, refs[firstRef + refCount]. Cells
// with no way are not stored.
struct Cell {
    std::uint64_t key;
    std::uint32_t firstRef, refCount;
};

// firstPoint counts x, y pairs and nameOffset counts bytes, each from the start of its section. No
// field is wider than 32 bits, so an odd number of refs before the records does no harm.
struct WayRecord {
    std::uint32_t firstPoint, pointCount, nameOffset, nameLength;
    std::uint32_t minX, minY, maxX, maxY;
    std::uint8_t feature, unused[3];
};

int gridZoomOf(RoadMapFeature feature) { return std::min(minimumZoomOf(feature), kFinestGridZoom); }

// A line drawn just beyond a cell's edge is as wide as a sixteenth of the cell, at most.
std::uint64_t reachOf(int shift) { return (std::uint64_t(1) << shift) / 16; }

// The feature fills the top byte, x the next 28 bits and y the lowest 28, so keys sort by feature,
// column, row. Cell numbers stay below 2^13 even on the finest grid, so they cannot run into each
// other.
std::uint64_t cellKey(RoadMapFeature feature, std::uint64_t x, std::uint64_t y) {
    return (std::uint64_t(feature) << 56) | (x << 28) | y;
}

}  // namespace

// Owns the mapped file; the other pointers lead into it. base starts as MAP_FAILED, so an early
// return from open unmaps only what was really mapped.
struct RoadMapIndex::Mapping {
    void* base = MAP_FAILED;
    std::size_t size = 0;
    const Header* header = nullptr;
    const Cell* cells = nullptr;
    const std::uint32_t* refs = nullptr;
    const WayRecord* ways = nullptr;
    const std::uint32_t* points = nullptr;
    const char* names = nullptr;
    ~Mapping() {
        if (base != MAP_FAILED) munmap(base, size);
    }
};

RoadMapIndex::RoadMapIndex(std::unique_ptr<Mapping> mapping) : mapping_(std::move(mapping)) {}
RoadMapIndex::~RoadMapIndex() = default;

// A time of 2 s and 5 ns becomes 2000000005. A file that cannot be examined gives zeros, with no
// error.
RoadMapIndex::Source RoadMapIndex::sourceOf(const std::filesystem::path& extract) {
    struct stat info {};
    if (::stat(extract.c_str(), &info) != 0) return {};
    return {static_cast<std::uint64_t>(info.st_size),
            std::int64_t(info.st_mtim.tv_sec) * 1000000000 + std::int64_t(info.st_mtim.tv_nsec)};
}

std::uint64_t RoadMapIndex::mostEntriesFor(std::uint64_t extractBytes) {
    // Real roads need an entry for some tens of bytes of extract; a small
    // extract may still hold a few long roads across a region.
    return (std::uint64_t(1) << 16) + extractBytes / 8;
}

// For 1,000,000 bytes this gives 4,194,304 + 8,000,000 = 12,194,304 cells.
std::uint64_t RoadMapIndex::mostCellsWalkedFor(std::uint64_t extractBytes) {
    // A piece of a real road visits two to four cells, and takes some bytes of the extract.
    return (std::uint64_t(1) << 22) + extractBytes * 8;
}

namespace {

// Which lines are walked: the cheapest first, while the cells their pieces
// would visit (three times what they span, at most) fit the budget. A line
// going back and forth across the world is left out, not the streets after it.
std::vector<bool> linesWithinBudget(const OsmExtract& extract, std::uint64_t budget, std::uint64_t& leftOut) {
    std::vector<std::pair<std::uint64_t, std::uint32_t>> costs;  // cells, way
    for (std::uint32_t w = 0; w < extract.ways.size(); ++w) {
        const auto& way = extract.ways[w];
        // Areas stay marked as walked and cost nothing here; write bounds them by the cells of
        // their box.
        if (isArea(way.feature)) continue;
        const int shift = 32 - gridZoomOf(way.feature);
        const std::uint64_t reach = reachOf(shift);
        std::uint64_t cells = 0;
        for (std::uint32_t p = way.firstPoint + 1; p < way.firstPoint + way.pointCount; ++p)
            cells += 3 * RoadMapGrid::cellsSpanned(extract.xs[p - 1], extract.ys[p - 1], extract.xs[p], extract.ys[p],
                                                   shift, reach);
        costs.emplace_back(cells, w);
    }
    std::sort(costs.begin(), costs.end());
    std::vector<bool> walked(extract.ways.size(), true);
    std::uint64_t spent = 0;
    leftOut = 0;
    for (const auto& [cells, way] : costs) {
        // spent never passes budget, so the subtraction cannot wrap. With a budget of 100 and
        // costs of 10, 30 and 70, the first two spend 40 and the third, above the 60 left, is
        // dropped. Costs never fall, so no later line fits either.
        if (cells <= budget - spent) {
            spent += cells;
            continue;
        }
        walked[way] = false;
        ++leftOut;
    }
    return walked;
}

}  // namespace

// Gathers entries way by way, groups them into cells, then hands all sections to ReplacedFile in
// one call. Nothing goes to the file before that, so a stop or a refusal until then leaves an
// earlier index as it was.
bool RoadMapIndex::write(const OsmExtract& extract, const Source& source, const std::filesystem::path& file,
                         std::string& error, const std::function<bool()>& stopped, Work* work) {
    error.clear();
    Work done;
    if (!work) work = &done;
    *work = {};
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.version = kVersion;
    header.featureCount = kRoadMapFeatureCount;
    header.sourceBytes = source.bytes;
    header.sourceTime = source.modifiedNanoseconds;
    header.minX = header.minY = std::numeric_limits<std::uint32_t>::max();

    // Capped at 32 bits because a Cell's firstRef and refCount are that wide.
    const std::uint64_t most = std::min<std::uint64_t>(mostEntriesFor(source.bytes), std::numeric_limits<std::uint32_t>::max());
    const auto tooMany = [&] {
        error = "its ways cross more map cells than an extract of " + std::to_string(source.bytes) +
                " bytes may (at most " + std::to_string(most) + " entries in its index)";
        return false;
    };
    // Asked before each way, and every so many cells within one: a way may cross the world.
    bool halted = false;
    std::uint64_t steps = 0;
    const auto halt = [&] { return halted = halted || (stopped && stopped()); };
    // Asks stopped once in 1,024 cells, counted across ways. Once halted is true it stays so,
    // whatever stopped answers later.
    const auto haltNow = [&] { return halted = halted || (stopped && (++steps & 1023) == 0 && stopped()); };

    std::vector<WayRecord> ways;
    std::string names;
    std::vector<std::pair<std::uint64_t, std::uint32_t>> entries;  // cell key, way
    std::unordered_set<std::uint64_t> cells;                        // of one way
    ways.reserve(extract.ways.size());
    const auto walked = linesWithinBudget(extract, mostCellsWalkedFor(source.bytes), work->linesLeftOut);
    for (std::size_t w = 0; w < extract.ways.size(); ++w) {
        const auto& way = extract.ways[w];
        if (halt()) return false;
        // A line left out gets no record, so a way's number in the index may be lower than its
        // place in the extract. All points are still written, which keeps firstPoint right for the
        // others.
        if (!walked[w]) continue;
        WayRecord record{};
        record.firstPoint = way.firstPoint;
        record.pointCount = way.pointCount;
        record.feature = static_cast<std::uint8_t>(way.feature);
        record.nameOffset = static_cast<std::uint32_t>(names.size());
        record.nameLength = static_cast<std::uint32_t>(way.name.size());
        names += way.name;
        record.minX = record.minY = std::numeric_limits<std::uint32_t>::max();
        for (std::uint32_t p = way.firstPoint; p < way.firstPoint + way.pointCount; ++p) {
            record.minX = std::min(record.minX, extract.xs[p]);
            record.maxX = std::max(record.maxX, extract.xs[p]);
            record.minY = std::min(record.minY, extract.ys[p]);
            record.maxY = std::max(record.maxY, extract.ys[p]);
        }
        header.minX = std::min(header.minX, record.minX);
        header.minY = std::min(header.minY, record.minY);
        header.maxX = std::max(header.maxX, record.maxX);
        header.maxY = std::max(header.maxY, record.maxY);
        const int shift = 32 - gridZoomOf(way.feature);
        const auto index = static_cast<std::uint32_t>(ways.size());
        const std::uint64_t reach = reachOf(shift);
        bool more = true;  // false once stopped or over the bound
        const auto add = [&](std::uint64_t x, std::uint64_t y) {
            ++work->cellsWalked;
            cells.insert(cellKey(way.feature, x, y));
            // Tested after each insertion, so a huge line ends one entry past the bound instead of
            // filling memory. Both an overrun and a stop clear more; halted tells them apart.
            more = entries.size() + cells.size() <= most && !haltNow();
            return more;
        };
        // Clearing costs as many buckets as the largest way made: after a large one, start afresh.
        if (cells.bucket_count() > 4096) cells = {};
        else cells.clear();
        if (isArea(way.feature)) {
            // Its inside is drawn too: every cell of its box, counted before any is kept.
            const std::uint64_t minX = record.minX > reach ? record.minX - reach : 0;
            const std::uint64_t minY = record.minY > reach ? record.minY - reach : 0;
            const std::uint64_t maxX = std::min<std::uint64_t>(record.maxX + reach, 0xFFFFFFFFu);
            const std::uint64_t maxY = std::min<std::uint64_t>(record.maxY + reach, 0xFFFFFFFFu);
            const std::uint64_t columns = (maxX >> shift) - (minX >> shift) + 1, rows = (maxY >> shift) - (minY >> shift) + 1;
            // The finest grid has 8,192 columns and rows, so the product cannot overflow. A box of
            // 3 columns and 4 rows needs 12 entries.
            if (entries.size() + columns * rows > most) return tooMany();
            for (std::uint64_t x = minX >> shift; more && x <= maxX >> shift; ++x)
                for (std::uint64_t y = minY >> shift; more && y <= maxY >> shift; ++y) add(x, y);
        } else {
            // Along each piece of the line, not its box: a line across the world crosses few of the cells its box holds.
            for (std::uint32_t p = way.firstPoint + 1; more && p < way.firstPoint + way.pointCount; ++p)
                RoadMapGrid::forEachCellAlong(extract.xs[p - 1], extract.ys[p - 1], extract.xs[p], extract.ys[p], shift,
                                              reach, add);
        }
        // Must come before the test of more, which a stop clears too: a stop returns with error
        // left empty.
        if (halted) return false;
        if (!more) return tooMany();
        for (auto key : cells) entries.emplace_back(key, index);
        ways.push_back(record);
    }
    // nameOffset was narrowed to 32 bits while names grew; offsets that wrapped never reach the
    // file, as the whole index is refused here.
    if (names.size() > std::numeric_limits<std::uint32_t>::max()) {
        error = "the extract is too large to index";
        return false;
    }
    std::sort(entries.begin(), entries.end());
    std::vector<Cell> grid;
    std::vector<std::uint32_t> refs;
    refs.reserve(entries.size());
    // Sorted entries of one cell lie together, so each new key opens a cell. Entries (A,0), (A,3),
    // (B,1) give A first 0, count 2 and B first 2, count 1, over refs 0, 3, 1.
    for (const auto& [key, way] : entries) {
        if (grid.empty() || grid.back().key != key) grid.push_back({key, static_cast<std::uint32_t>(refs.size()), 0});
        refs.push_back(way);
        ++grid.back().refCount;
    }
    entries = {};
    header.cellCount = grid.size();
    header.refCount = refs.size();
    header.wayCount = ways.size();
    header.pointCount = extract.xs.size();
    header.nameBytes = names.size();

    std::vector<std::uint32_t> points(2 * extract.xs.size());
    for (std::size_t p = 0; p < extract.xs.size(); ++p) {
        points[2 * p] = extract.xs[p];
        points[2 * p + 1] = extract.ys[p];
    }
    if (halt()) return false;

    // No offsets are stored, so open has to take the sections in exactly this order.
    const std::string failure =
        ReplacedFile::write(file,
                            {{&header, sizeof header},
                             {grid.data(), grid.size() * sizeof(Cell)},
                             {refs.data(), refs.size() * sizeof(std::uint32_t)},
                             {ways.data(), ways.size() * sizeof(WayRecord)},
                             {points.data(), points.size() * sizeof(std::uint32_t)},
                             {names.data(), names.size()}},
                            0600, true);
    if (!failure.empty()) error = "cannot write " + failure;
    return failure.empty();
}

// A missing file and an index made from another state of the extract both give nullptr with error
// empty; each other failure sets a reason.
std::shared_ptr<const RoadMapIndex> RoadMapIndex::open(const std::filesystem::path& file, const Source& source,
                                                       std::string& error) {
    error.clear();
    // Non-blocking: a FIFO in its place is refused at once, not waited on for ever.
    const int fd = NoFollowOpen::file(file, O_RDONLY | O_NONBLOCK | O_NOCTTY, 0);
    if (fd < 0) {
        if (errno != ENOENT) error = "the road index cannot be opened: " + NoFollowOpen::describe(file, errno);
        return nullptr;
    }
    struct stat info {};
    auto mapping = std::make_unique<Mapping>();
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        error = "the road index is not a regular file";
        return nullptr;
    }
    // A file shorter than the header is left unmapped and reported as unreadable below, so the
    // header can be read in bounds. The mapping outlives the closing of fd.
    if (std::size_t(info.st_size) >= sizeof(Header)) {
        mapping->size = static_cast<std::size_t>(info.st_size);
        mapping->base = ::mmap(nullptr, mapping->size, PROT_READ, MAP_PRIVATE, fd, 0);
    }
    ::close(fd);
    if (mapping->base == MAP_FAILED) {
        error = "the road index cannot be read";
        return nullptr;
    }
    const auto* bytes = static_cast<const char*>(mapping->base);
    const auto* header = reinterpret_cast<const Header*>(bytes);
    if (std::memcmp(header->magic, kMagic, sizeof kMagic) != 0 || header->version != kVersion ||
        header->featureCount != kRoadMapFeatureCount) {
        error = "the road index is of another kind";
        return nullptr;
    }
    if (header->sourceBytes != source.bytes || header->sourceTime != source.modifiedNanoseconds) return nullptr;
    // Every count is checked against the file's size before anything is read through it.
    const std::uint64_t limit = mapping->size;
    std::uint64_t at = sizeof(Header);
    // Hands out the next section and moves at past it, or gives nullptr if it would run beyond the
    // file. The division comes first because 2^60 cells of 16 bytes multiply to 2^64, which wraps
    // to 0 and would pass.
    auto section = [&](std::uint64_t count, std::uint64_t each) -> const char* {
        if (count > limit / each || at + count * each > limit) return nullptr;
        const char* start = bytes + at;
        at += count * each;
        return start;
    };
    mapping->header = header;
    mapping->cells = reinterpret_cast<const Cell*>(section(header->cellCount, sizeof(Cell)));
    mapping->refs = reinterpret_cast<const std::uint32_t*>(section(header->refCount, 4));
    mapping->ways = reinterpret_cast<const WayRecord*>(section(header->wayCount, sizeof(WayRecord)));
    mapping->points = reinterpret_cast<const std::uint32_t*>(section(header->pointCount, 8));
    mapping->names = section(header->nameBytes, 1);
    // at has to land exactly on the end, so left-over bytes count as damage.
    bool whole = mapping->cells && mapping->refs && mapping->ways && mapping->points && mapping->names && at == limit;
    // The sum is taken in 64 bits so that it cannot wrap. waysNear's binary search depends on the
    // strictly rising keys.
    for (std::uint64_t c = 0; whole && c < header->cellCount; ++c) {
        const Cell& cell = mapping->cells[c];
        whole = std::uint64_t(cell.firstRef) + cell.refCount <= header->refCount &&
                (c == 0 || mapping->cells[c - 1].key < cell.key);
    }
    for (std::uint64_t r = 0; whole && r < header->refCount; ++r) whole = mapping->refs[r] < header->wayCount;
    // way() builds its pointers from these fields unchecked, so points and name must lie inside
    // their sections and the feature inside the enum.
    for (std::uint64_t w = 0; whole && w < header->wayCount; ++w) {
        const WayRecord& way = mapping->ways[w];
        whole = std::uint64_t(way.firstPoint) + way.pointCount <= header->pointCount && way.pointCount >= 2 &&
                std::uint64_t(way.nameOffset) + way.nameLength <= header->nameBytes &&
                way.feature < kRoadMapFeatureCount;
    }
    if (!whole) {
        error = "the road index is damaged";
        return nullptr;
    }
    return std::shared_ptr<const RoadMapIndex>(new RoadMapIndex(std::move(mapping)));
}

std::size_t RoadMapIndex::wayCount() const { return mapping_->header->wayCount; }

std::size_t RoadMapIndex::entryCount() const { return mapping_->header->refCount; }

// index must be below wayCount(); it is not checked. The name and points lead into the mapping and
// must not be used once this object is gone.
RoadMapIndex::Way RoadMapIndex::way(std::uint32_t index) const {
    const WayRecord& record = mapping_->ways[index];
    return {static_cast<RoadMapFeature>(record.feature),
            std::string_view(mapping_->names + record.nameOffset, record.nameLength),
            mapping_->points + 2 * std::size_t(record.firstPoint),
            record.pointCount,
            record.minX,
            record.minY,
            record.maxX,
            record.maxY};
}

void RoadMapIndex::waysNear(RoadMapFeature feature, int zoom, std::uint32_t tileX, std::uint32_t tileY,
                            std::vector<std::uint32_t>& found) const {
    const int grid = gridZoomOf(feature);
    // The bound is the grid zoom: Service, first drawn at 15 but on a grid of 13, is found from 13
    // up. Below the grid zoom a tile would span several cells, so nothing is looked up.
    if (zoom < grid) return;
    // Dropping the extra zoom bits gives the cell around the tile: column 16,400 at zoom 15 lies
    // in column 16,400 >> 2 = 4,100 of grid 13.
    const std::uint64_t key = cellKey(feature, std::uint64_t(tileX) >> (zoom - grid), std::uint64_t(tileY) >> (zoom - grid));
    const Cell* first = mapping_->cells;
    const Cell* last = first + mapping_->header->cellCount;
    const Cell* cell = std::lower_bound(first, last, key, [](const Cell& c, std::uint64_t k) { return c.key < k; });
    if (cell == last || cell->key != key) return;
    found.insert(found.end(), mapping_->refs + cell->firstRef, mapping_->refs + cell->firstRef + cell->refCount);
}

// Compares with the one box around all ways, edges included, so true may still mean a gap between
// them. An index without ways has minima of 4,294,967,295 and maxima of 0, which an area of the
// whole world would meet, hence the count.
bool RoadMapIndex::covers(std::uint64_t minX, std::uint64_t minY, std::uint64_t maxX, std::uint64_t maxY) const {
    const Header& h = *mapping_->header;
    return h.wayCount > 0 && minX <= h.maxX && maxX >= h.minX && minY <= h.maxY && maxY >= h.minY;
}
