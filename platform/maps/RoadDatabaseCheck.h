#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// The checks a Routino road database passes before the router opens it. The
// router maps its four files (nodes.mem, segments.mem, ways.mem,
// relations.mem, each name after an optional prefix and "-") and trusts every
// count in their headers, so a cut-short or damaged file ends the process
// inside it, and a FIFO in its place blocks the thread that opens it. Each file
// must be a regular file (a link only to one in the same folder) whose size is
// exactly what its header's counts make, as planetsplitter writes them:
//
//   nodes.mem      number, super-node number (4 bytes each), latitude and
//                  longitude bin counts and the first bins (2 bytes each); the
//                  first node of every bin and one past the last (4 bytes
//                  each, rising, the last the number); 12 bytes a node
//   segments.mem   number, super-segment number, normal-segment number
//                  (4 bytes each); 20 bytes a segment
//   ways.mem       number and what the ways carry (12 bytes); 16 bytes a
//                  way; the names, each ended by a zero byte
//   relations.mem  turn-restriction number (4 bytes); 16 bytes a restriction
//
// Then the records' indexes of each other must lie within the counts: each
// node's first segment, each segment's nodes, next segment and way, each
// way's name, each turn restriction's segments and node.
namespace RoadDatabaseCheck {

enum class File { Nodes, Segments, Ways, Relations };

// The file's name in the folder: "nodes.mem", or "<prefix>-nodes.mem".
std::string fileName(File file, const std::string& prefix = {});

// Reads `length` bytes at `offset` of a file into `into`; false when it cannot.
using Reader = std::function<bool(std::uint64_t offset, void* into, std::size_t length)>;

// Why a file of `size` bytes read through `read` is not what planetsplitter
// writes as `file` ("cut short", "its header is damaged", ...); empty when it is.
std::string problemWithContents(File file, std::uint64_t size, const Reader& read);

// Why the database in `folder` cannot be opened, naming the file; empty when
// every file passes. A folder without nodes.mem says "no road database".
std::string problemWithFolder(const std::string& folder, const std::string& prefix = {});

// Why the records of files that each passed problemWithContents name records
// that are not there; empty when none does.
std::string problemWithRecords(const Reader& nodes, const Reader& segments, std::uint64_t waysSize, const Reader& ways,
                               const Reader& relations);

// Why `path` (a file the router reads, in `folder`) is not a regular file that
// can be read without blocking; empty when it is. A link must stay within the
// folder unless `linkMayLeave` (a folder's profiles may link to the installed ones).
std::string problemWithFileType(const std::string& folder, const std::string& path, bool linkMayLeave = false);

}  // namespace RoadDatabaseCheck
