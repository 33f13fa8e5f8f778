/*
 * Finds out whether the four files of a road database fit their own headers and each other, and
 * describes the first problem found as text. problemWithFolder drives the work: for each file it
 * checks the type, opens it and checks size and header, and after all four it compares the indexes
 * between them. An empty string means no problem throughout. The checks read through a Reader
 * callback, in blocks, so memory use stays small whatever the file size. The order matters, since
 * the record checks compute offsets from counts that the header checks have already matched to the
 * file sizes.
 */
#include "platform/maps/RoadDatabaseCheck.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace RoadDatabaseCheck {

namespace {

// Record sizes of the router's 32-bit index build (Debian's), in the files'
// (the machine's) byte order.
constexpr std::uint64_t kNodesHeader = 16, kNodeRecord = 12, kBinOffset = 4;
constexpr std::uint64_t kSegmentsHeader = 12, kSegmentRecord = 20;
constexpr std::uint64_t kWaysHeader = 12, kWayRecord = 16;
constexpr std::uint64_t kRelationsHeader = 4, kTurnRecord = 16;
// The router's bin numbers are signed 16-bit.
constexpr std::uint32_t kMostBins = 32767;
// Offsets of the bins read at a time, so a large database is not read whole.
constexpr std::size_t kOffsetsAtATime = 65536;

// Copies the bytes because a record inside a buffer need not be aligned for T; the caller must
// make sure that sizeof(T) bytes are there.
template <typename T>
T valueAt(const unsigned char* bytes) {
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

const char* kCutShort = "is cut short";
const char* kTooLong = "is longer than its header says";
const char* kBadHeader = "has a damaged header";

// What a file of `size` bytes whose header makes `expected` bytes is.
std::string sizeProblem(std::uint64_t size, std::uint64_t expected) {
    if (size < expected) return kCutShort;
    if (size > expected) return kTooLong;
    return {};
}

std::string problemWithNodes(std::uint64_t size, const Reader& read) {
    unsigned char header[kNodesHeader];
    // The size is compared first, so a file shorter than its header is turned down without a read.
    if (size < sizeof header || !read(0, header, sizeof header)) return kCutShort;
    const auto number = valueAt<std::uint32_t>(header), supers = valueAt<std::uint32_t>(header + 4);
    const auto latBins = valueAt<std::uint16_t>(header + 8), lonBins = valueAt<std::uint16_t>(header + 10);
    if (supers > number || latBins == 0 || lonBins == 0 || latBins > kMostBins || lonBins > kMostBins)
        return kBadHeader;
    // One offset more than there are bins, so the last bin has an end too. With 2 by 3 bins and 10
    // nodes there are 7 offsets, and the file must have 16 + 7 * 4 + 10 * 12 = 164 bytes.
    const std::uint64_t offsets = std::uint64_t{latBins} * lonBins + 1;
    if (auto problem = sizeProblem(size, kNodesHeader + offsets * kBinOffset + number * kNodeRecord); !problem.empty())
        return problem;
    // The router finds a node through its bin's first and the next bin's first.
    std::vector<std::uint32_t> chunk;
    // Kept outside the loop so that the order is also checked from the end of one chunk to the
    // start of the next.
    std::uint32_t previous = 0;
    for (std::uint64_t done = 0; done < offsets;) {
        chunk.resize(static_cast<std::size_t>(std::min<std::uint64_t>(offsets - done, kOffsetsAtATime)));
        if (!read(kNodesHeader + done * kBinOffset, chunk.data(), chunk.size() * kBinOffset)) return kCutShort;
        for (std::uint32_t first : chunk) {
            // Equal neighbours are fine and mean an empty bin: with 5 nodes, 0, 2, 2, 5 passes,
            // while 0, 3, 2, 5 fails at the 2. `done` is 0 for the very first offset alone, which
            // must be 0 so that no node lies before the first bin.
            if (first < previous || first > number || (done == 0 && first != 0)) return "has damaged bins";
            previous = first;
            ++done;
        }
    }
    // The last offset must be the node number, or the nodes after it would belong to no bin.
    return previous == number ? std::string{} : "has damaged bins";
}

std::string problemWithSegments(std::uint64_t size, const Reader& read) {
    unsigned char header[kSegmentsHeader];
    if (size < sizeof header || !read(0, header, sizeof header)) return kCutShort;
    // Held in 64 bits so that the sum of supers and normals below cannot wrap. Of 10 segments, 4
    // super and 7 normal ones pass, as one is both; 4 and 5 fail, as one would be neither.
    const std::uint64_t number = valueAt<std::uint32_t>(header), supers = valueAt<std::uint32_t>(header + 4),
                        normals = valueAt<std::uint32_t>(header + 8);
    // Each segment is a normal one, a super-segment or both.
    if (supers > number || normals > number || number > supers + normals) return kBadHeader;
    return sizeProblem(size, kSegmentsHeader + number * kSegmentRecord);
}

// The names have no length in the header, so the exact size cannot be worked out as for the other
// files; the records give a least size and the final byte is looked at instead.
std::string problemWithWays(std::uint64_t size, const Reader& read) {
    unsigned char header[kWaysHeader];
    if (size < sizeof header || !read(0, header, sizeof header)) return kCutShort;
    const std::uint64_t records = kWaysHeader + valueAt<std::uint32_t>(header) * kWayRecord;
    if (size < records) return kCutShort;
    // A file that ends with its records has no names and passes here; problemWithRecords then
    // accepts name offset 0 alone.
    if (size == records) return {};
    // The names run to the end; the last is ended like the others.
    unsigned char last = 1;
    // The size is above that of the records here, so the byte read belongs to the names.
    if (!read(size - 1, &last, 1)) return kCutShort;
    return last == 0 ? std::string{} : kCutShort;
}

std::string problemWithRelations(std::uint64_t size, const Reader& read) {
    unsigned char header[kRelationsHeader];
    if (size < sizeof header || !read(0, header, sizeof header)) return kCutShort;
    return sizeProblem(size, kRelationsHeader + valueAt<std::uint32_t>(header) * kTurnRecord);
}

std::string errorText(int error) { return std::strerror(error); }

// "No segment" where a node or segment names none.
constexpr std::uint32_t kNone = 0xffffffff;

// Calls `check` on each of `count` records of `size` bytes from `offset`,
// read a block at a time; false when a read fails or a check does.
bool eachRecord(const Reader& read, std::uint64_t offset, std::uint64_t count, std::size_t size,
                const std::function<bool(const unsigned char*)>& check) {
    // Counted in records, not bytes: for segments of 20 bytes a block is at most 327680 bytes.
    // With a count of 0 nothing is read and the result is true.
    constexpr std::uint64_t kAtATime = 16384;
    std::vector<unsigned char> block;
    for (std::uint64_t done = 0; done < count;) {
        const auto now = std::min(count - done, kAtATime);
        block.resize(static_cast<std::size_t>(now) * size);
        if (!read(offset + done * size, block.data(), block.size())) return false;
        for (std::uint64_t i = 0; i < now; ++i)
            if (!check(block.data() + i * size)) return false;
        done += now;
    }
    return true;
}

// Each of the four files begins with its record number in 4 bytes, so one helper serves them all.
std::uint32_t countIn(const Reader& read) {
    std::uint32_t count = 0;
    return read(0, &count, sizeof count) ? count : 0;
}

}  // namespace

std::string fileName(File file, const std::string& prefix) {
    // In the order of the File enumerators, whose values index this array; problemWithFolder uses
    // the same order for its open files.
    const char* names[] = {"nodes.mem", "segments.mem", "ways.mem", "relations.mem"};
    const std::string name = names[static_cast<int>(file)];
    return prefix.empty() ? name : prefix + "-" + name;
}

std::string problemWithContents(File file, std::uint64_t size, const Reader& read) {
    switch (file) {
    case File::Nodes:
        return problemWithNodes(size, read);
    case File::Segments:
        return problemWithSegments(size, read);
    case File::Ways:
        return problemWithWays(size, read);
    case File::Relations:
        return problemWithRelations(size, read);
    }
    // Reached only with a value that is none of the enumerators.
    return kBadHeader;
}

std::string problemWithRecords(const Reader& nodes, const Reader& segments, std::uint64_t waysSize, const Reader& ways,
                               const Reader& relations) {
    const std::uint32_t nodeCount = countIn(nodes), segmentCount = countIn(segments), wayCount = countIn(ways);
    std::uint16_t bins[2] = {0, 0};
    if (!nodes(8, bins, sizeof bins)) return "nodes.mem is cut short";
    // The node records start behind the bin offsets, whose number depends on the header: 2 by 3
    // bins put the first node at 16 + 7 * 4 = 44.
    const std::uint64_t firstNode = kNodesHeader + (std::uint64_t{bins[0]} * bins[1] + 1) * kBinOffset;
    // An index may be kNone as well, which ends a chain of segments or marks a node without one.
    const auto segment = [&](std::uint32_t index) { return index < segmentCount || index == kNone; };
    if (!eachRecord(nodes, firstNode, nodeCount, kNodeRecord,
                    [&](const unsigned char* node) { return segment(valueAt<std::uint32_t>(node)); }))
        return "nodes.mem has nodes of segments that are not there";
    if (!eachRecord(segments, kSegmentsHeader, segmentCount, kSegmentRecord, [&](const unsigned char* record) {
            // In order: the two nodes, the next segment and the way. Only the next segment may be
            // kNone; a segment must have both its nodes and its way.
            return valueAt<std::uint32_t>(record) < nodeCount && valueAt<std::uint32_t>(record + 4) < nodeCount &&
                   segment(valueAt<std::uint32_t>(record + 8)) && valueAt<std::uint32_t>(record + 12) < wayCount;
        }))
        return "segments.mem has segments of nodes or ways that are not there";
    // Relies on the ways file having passed problemWithContents, since a smaller size would wrap
    // around. A file of 100 bytes with 3 ways leaves 100 - 12 - 48 = 40 bytes, so name offsets 0
    // to 39 are accepted.
    const std::uint64_t names = waysSize - kWaysHeader - std::uint64_t{wayCount} * kWayRecord;
    if (!eachRecord(ways, kWaysHeader, wayCount, kWayRecord,
                    [&](const unsigned char* way) {
                        const auto name = valueAt<std::uint32_t>(way);
                        // Any offset inside the names meets a zero byte before the file ends,
                        // because the last byte was checked to be one.
                        return name < names || (names == 0 && name == 0);
                    }))
        return "ways.mem has names that are not there";
    if (!eachRecord(relations, kRelationsHeader, countIn(relations), kTurnRecord, [&](const unsigned char* turn) {
            // The two segments and the node between them must all exist; unlike a node's first
            // segment, none may be kNone.
            return valueAt<std::uint32_t>(turn) < segmentCount && valueAt<std::uint32_t>(turn + 4) < nodeCount &&
                   valueAt<std::uint32_t>(turn + 8) < segmentCount;
        }))
        return "relations.mem has turns of roads that are not there";
    return {};
}

std::string problemWithFileType(const std::string& folder, const std::string& path, bool linkMayLeave) {
    namespace fs = std::filesystem;
    struct stat status {};
    // lstat looks at the link itself, which stat would follow. The text "is missing" is compared
    // in problemWithFolder, so the two must stay the same.
    if (::lstat(path.c_str(), &status) != 0) return errno == ENOENT ? "is missing" : "cannot be read: " + errorText(errno);
    if (S_ISLNK(status.st_mode)) {
        // A link to a file beside it is how some keep several databases.
        std::error_code error;
        // Resolves the whole chain of links and fails when the end of it does not exist.
        const auto target = fs::canonical(path, error);
        if (error) return "is a link to nothing";
        // The folder is resolved too, or a folder itself reached through a link would seem to lie
        // elsewhere than its own files.
        const auto home = fs::canonical(folder, error);
        // For the folder /maps, a target /maps/old/nodes.mem gives "old/nodes.mem" and passes,
        // while /data/nodes.mem gives "../data/nodes.mem" and is turned down.
        const auto inside = target.lexically_relative(home);
        if (!linkMayLeave && (error || inside.empty() || *inside.begin() == "..")) return "is a link out of the folder";
        // Follows the link this time, so the type tests below judge its target.
        if (::stat(path.c_str(), &status) != 0) return "cannot be read: " + errorText(errno);
    }
    if (S_ISREG(status.st_mode)) return {};
    if (S_ISDIR(status.st_mode)) return "is a folder";
    if (S_ISFIFO(status.st_mode)) return "is a FIFO";
    return "is not a regular file";
}

namespace {

// A file of the database, open for reading, closed when it goes.
struct OpenFile {
    // -1 stands for not opened, so the destructor can run for files that an early return never
    // reached.
    int descriptor = -1;
    std::uint64_t size = 0;
    ~OpenFile() {
        if (descriptor >= 0) ::close(descriptor);
    }
    Reader reader() const {
        // The callback holds the bare descriptor number, so it must not be used after its OpenFile
        // is gone.
        return [descriptor = descriptor](std::uint64_t offset, void* into, std::size_t length) {
            auto* bytes = static_cast<char*>(into);
            while (length > 0) {
                // pread may deliver less than asked, hence the loop. It takes its own offset and
                // leaves the file position alone, so reads in any order do not disturb each other.
                const ssize_t got = ::pread(descriptor, bytes, length, static_cast<off_t>(offset));
                if (got < 0 && errno == EINTR) continue;
                // 0 is the end of the file: a read that cannot be filled completely counts as
                // failed.
                if (got <= 0) return false;
                bytes += got;
                offset += static_cast<std::uint64_t>(got);
                length -= static_cast<std::size_t>(got);
            }
            return true;
        };
    }
};

}  // namespace

std::string problemWithFolder(const std::string& folder, const std::string& prefix) {
    const std::filesystem::path home(folder);
    const auto damaged = [&](const std::string& why) { return "the road database in " + folder + " is damaged: " + why; };
    // The files stay open until the function returns, so the record checks read the same files
    // whose headers were checked, even if a path is replaced meanwhile.
    OpenFile files[4];
    for (File file : {File::Nodes, File::Segments, File::Ways, File::Relations}) {
        const auto name = fileName(file, prefix);
        const auto path = (home / name).string();
        auto problem = problemWithFileType(folder, path);
        // Without nodes.mem the folder counts as having no database; when one of the other three
        // is missing, the database is damaged.
        if (problem == "is missing" && file == File::Nodes) return "no road database (" + name + ") in " + folder;
        if (!problem.empty()) return damaged(name + " " + problem);
        // Not blocking, should it have become a FIFO since.
        auto& open = files[static_cast<int>(file)];
        open.descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (open.descriptor < 0) return damaged(name + " cannot be read: " + errorText(errno));
        struct stat status {};
        // Asks the opened descriptor and not the path, which may name another file by now; the
        // size below comes from the same answer.
        if (::fstat(open.descriptor, &status) != 0 || !S_ISREG(status.st_mode))
            return damaged(name + " is not a regular file");
        open.size = static_cast<std::uint64_t>(status.st_size);
        problem = problemWithContents(file, open.size, open.reader());
        if (!problem.empty()) return damaged(name + " " + problem);
    }
    // The records name each other by index: the router follows them unchecked.
    const auto problem = problemWithRecords(files[0].reader(), files[1].reader(), files[2].size, files[2].reader(),
                                            files[3].reader());
    return problem.empty() ? std::string{} : damaged(problem);
}

}  // namespace RoadDatabaseCheck
