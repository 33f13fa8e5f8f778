/*
 * Lists a zip archive's entries once on opening, then unpacks them one at a time by their index in
 * that list. The minizip handle keeps a single current entry, which both the listing and each
 * extraction move, so calls on one reader must not overlap. Unpacked data goes through a fixed
 * buffer to a freshly made file, counted against the caller's limit as it comes out. A failure
 * travels back as text, and a partly written file is removed.
 */
#include "store/backup/ZipArchiveReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unzip.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/foundation/NoFollowOpen.h"

namespace {
unzFile handle(void* unzip) { return static_cast<unzFile>(unzip); }

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const auto n = ::write(fd, data, size);
        // A signal can interrupt the call before anything is written; the same bytes are tried
        // again.
        if (n < 0 && errno == EINTR) continue;
        // Zero counts as failure too, otherwise the loop could spin without progress.
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}
}  // namespace

std::string ZipArchiveReader::errorText(int code) {
    switch (code) {
        case UNZ_OK: return "no error";
        case UNZ_END_OF_LIST_OF_FILE: return "end of the list of entries";
        // Reads errno as it stands now, so call this before anything else can change it.
        case UNZ_ERRNO: return errno ? std::strerror(errno) : "a file error";
        case UNZ_PARAMERROR: return "a bad parameter";
        case UNZ_BADZIPFILE: return "not a valid zip archive";
        case UNZ_INTERNALERROR: return "an internal error of the zip library";
        case UNZ_CRCERROR: return "the data do not match their checksum (CRC error)";
        default: return "zip error " + std::to_string(code);
    }
}

std::unique_ptr<ZipArchiveReader> ZipArchiveReader::open(const std::filesystem::path& archive, std::string* error) {
    unzFile unzip = unzOpen64(archive.c_str());
    if (!unzip) {
        if (error) *error = "cannot open " + archive.string() + " as a zip archive";
        return nullptr;
    }
    std::unique_ptr<ZipArchiveReader> reader(new ZipArchiveReader(unzip));
    // The reader already owns the handle here, so the early return closes it through the
    // destructor.
    if (auto failure = reader->readEntries()) {
        if (error) *error = "cannot read the entries of " + archive.string() + ": " + *failure;
        return nullptr;
    }
    return reader;
}

ZipArchiveReader::~ZipArchiveReader() { unzClose(handle(unzip_)); }

std::optional<std::string> ZipArchiveReader::readEntries() {
    int rc = unzGoToFirstFile(handle(unzip_));
    while (rc == UNZ_OK) {
        unz_file_info64 info{};
        // Asked twice: this call gives the name's length, the next fills a string of that size.
        rc = unzGetCurrentFileInfo64(handle(unzip_), &info, nullptr, 0, nullptr, 0, nullptr, 0);
        if (rc != UNZ_OK) return errorText(rc);
        // The name as stored, at its full length (it may hold anything).
        std::string name(info.size_filename, '\0');
        // The extra byte is the string's own terminator, where minizip puts its closing zero.
        rc = unzGetCurrentFileInfo64(handle(unzip_), &info, name.data(), static_cast<uLong>(name.size() + 1),
                                     nullptr, 0, nullptr, 0);
        if (rc != UNZ_OK) return errorText(rc);
        // Bit 0 of the zip flags marks an encrypted entry.
        entries_.push_back(Entry{std::move(name), info.uncompressed_size, (info.flag & 1u) != 0});
        rc = unzGoToNextFile(handle(unzip_));
    }
    // Running off the end of the list is the normal way out; another code means the listing is
    // incomplete.
    if (rc != UNZ_END_OF_LIST_OF_FILE) return errorText(rc);
    return std::nullopt;
}

std::optional<std::string> ZipArchiveReader::extract(size_t index, const std::filesystem::path& destination,
                                                     std::uint64_t maxBytes, std::uint64_t* written) {
    if (index >= entries_.size()) return "no entry " + std::to_string(index);
    int rc = unzGoToFirstFile(handle(unzip_));
    // The handle stays wherever the last call left it, hence the rewind first. Index 2 then takes
    // two steps.
    for (size_t i = 0; rc == UNZ_OK && i < index; ++i) rc = unzGoToNextFile(handle(unzip_));
    if (rc != UNZ_OK) return errorText(rc);
    if (entries_[index].encrypted) return "the entry is encrypted";
    rc = unzOpenCurrentFile(handle(unzip_));
    if (rc != UNZ_OK) return errorText(rc);

    std::optional<std::string> failure;
    std::uint64_t total = 0;
    {
        // Made afresh without following a link planted in its place or its folders.
        const int fd = NoFollowOpen::fresh(destination, O_WRONLY, S_IRUSR | S_IWUSR);
        if (fd < 0) failure = "cannot write " + NoFollowOpen::describe(destination, errno);
        std::vector<char> buffer(1 << 16);
        while (!failure) {
            int count = unzReadCurrentFile(handle(unzip_), buffer.data(), static_cast<unsigned>(buffer.size()));
            if (count < 0) {
                failure = errorText(count);
            } else if (count == 0) {
                break;
            } else if ((total += static_cast<std::uint64_t>(count)) > maxBytes) {
                // Counted before writing: with a limit of 100000, a first read of 65536 is
                // written, and a second full one makes 131072 and is refused unwritten. Exactly
                // `maxBytes` still passes.
                failure = "it unpacks to more than " + std::to_string(maxBytes) + " bytes";
            } else if (!writeAll(fd, buffer.data(), static_cast<std::size_t>(count))) {
                failure = "cannot write " + destination.string();
            }
        }
        // A delayed write error may only show up at close, so it counts, unless an earlier failure
        // already tells the cause.
        if (fd >= 0 && ::close(fd) != 0 && !failure) failure = "cannot write " + destination.string();
    }
    // Checks the CRC once the whole entry has been read.
    rc = unzCloseCurrentFile(handle(unzip_));
    if (!failure && rc != UNZ_OK) failure = errorText(rc);
    if (failure) {
        std::error_code ec;
        std::filesystem::remove(destination, ec);
        return failure;
    }
    if (written) *written = total;
    return std::nullopt;
}
