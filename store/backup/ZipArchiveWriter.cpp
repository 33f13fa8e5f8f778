/*
 * Packs files into a new zip archive through minizip, whose stdio callbacks are kept except for
 * the one that opens the archive. After `create`, each `addFile` opens an entry, streams the
 * source through a buffer and closes the entry again. `close` then writes the central directory,
 * without which the archive cannot be read, and reports whether that worked. The destructor
 * finishes an archive still open but drops the result, so a caller who needs to know must call
 * `close` first.
 */
#include "store/backup/ZipArchiveWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include "platform/foundation/NSCalendar.h"
#include "platform/foundation/NoFollowOpen.h"
#include "store/backup/ZipArchiveReader.h"

namespace {
zipFile handle(void* zip) { return static_cast<zipFile>(zip); }

// The file's modification time as zip stores it: calendar fields, month from 0.
std::optional<tm_zip> modificationTime(const std::filesystem::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return std::nullopt;
    auto fields = NSCalendar::gregorianCalendar().components(
        NSDate::dateWithTimeIntervalSince1970(static_cast<double>(info.st_mtim.tv_sec)));
    tm_zip time{};
    // 1980 is the earliest year a zip date can hold.
    time.tm_year = static_cast<uInt>(fields.year.value_or(1980));
    // The calendar counts months from 1, so March goes from 3 to 2.
    time.tm_mon = static_cast<uInt>(fields.month.value_or(1) - 1);
    time.tm_mday = static_cast<uInt>(fields.day.value_or(1));
    time.tm_hour = static_cast<uInt>(fields.hour.value_or(0));
    time.tm_min = static_cast<uInt>(fields.minute.value_or(0));
    time.tm_sec = static_cast<uInt>(fields.second.value_or(0));
    return time;
}
}  // namespace

// The archive is made afresh, owner-only like the store it holds, and a link
// or a hard link in its place is replaced rather than written through.
voidpf ZCALLBACK openFresh(voidpf, const void* filename, int) {
    const int fd = NoFollowOpen::fresh(static_cast<const char*>(filename), O_RDWR, S_IRUSR | S_IWUSR);
    if (fd < 0) return nullptr;
    FILE* file = ::fdopen(fd, "w+b");
    // fdopen takes over the descriptor only on success; on failure it must be closed here.
    if (!file) ::close(fd);
    return file;
}

std::unique_ptr<ZipArchiveWriter> ZipArchiveWriter::create(const std::filesystem::path& archive, std::string* error) {
    // Cleared so that an old error is not reported as the cause when minizip fails without a
    // system error.
    errno = 0;
    zlib_filefunc64_def files{};
    fill_fopen64_filefunc(&files);
    // The remaining callbacks are stdio ones, so the replacement has to return a FILE pointer.
    files.zopen64_file = openFresh;
    zipFile zip = zipOpen2_64(archive.c_str(), APPEND_STATUS_CREATE, nullptr, &files);
    if (!zip) {
        if (error) *error = "cannot create " + (errno ? NoFollowOpen::describe(archive, errno) : archive.string() + ": unknown");
        return nullptr;
    }
    return std::unique_ptr<ZipArchiveWriter>(new ZipArchiveWriter(zip));
}

ZipArchiveWriter::~ZipArchiveWriter() {
    if (zip_) zipClose(handle(zip_), nullptr);
}

std::optional<std::string> ZipArchiveWriter::addFile(const std::string& entryName,
                                                     const std::filesystem::path& source) {
    if (!zip_) return "the archive is closed";
    zip_fileinfo info{};
    std::ifstream in;
    std::error_code ec;
    std::uint64_t size = 0;
    // For a source that is not a regular file, such as a directory, the stream stays closed and
    // the entry is added empty, without a date.
    if (std::filesystem::is_regular_file(source, ec)) {
        in.open(source, std::ios::binary);
        if (!in) return "cannot read " + source.string();
        size = std::filesystem::file_size(source, ec);
        if (auto time = modificationTime(source)) info.tmz_date = *time;
    }
    // Files of 4 GB and more need the zip64 extension.
    int zip64 = size >= 0xffffffffULL ? 1 : 0;
    // The choice is made before any data is written. It starts at 4294967295 itself, since the
    // 32-bit size field reserves that value to point to the zip64 one.
    int rc = zipOpenNewFileInZip64(handle(zip_), entryName.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                   Z_DEFLATED, Z_DEFAULT_COMPRESSION, zip64);
    if (rc != ZIP_OK) return "cannot add " + entryName + ": " + ZipArchiveReader::errorText(rc);
    std::vector<char> buffer(1 << 16);
    while (in.is_open() && in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        // The last, short read sets the stream's fail state but still delivers bytes: 70000 come
        // as 65536 and then 4464, after which the loop ends.
        auto count = in.gcount();
        if (count <= 0) break;
        rc = zipWriteInFileInZip(handle(zip_), buffer.data(), static_cast<unsigned>(count));
        if (rc != ZIP_OK) {
            zipCloseFileInZip(handle(zip_));
            return "cannot write " + entryName + ": " + ZipArchiveReader::errorText(rc);
        }
    }
    // Tests bad() alone, because reaching the end of the file also sets the fail bit.
    if (in.is_open() && in.bad()) {
        zipCloseFileInZip(handle(zip_));
        return "cannot read " + source.string();
    }
    rc = zipCloseFileInZip(handle(zip_));
    if (rc != ZIP_OK) return "cannot finish " + entryName + ": " + ZipArchiveReader::errorText(rc);
    return std::nullopt;
}

std::optional<std::string> ZipArchiveWriter::close() {
    if (!zip_) return std::nullopt;
    int rc = zipClose(handle(zip_), nullptr);
    // Cleared whatever the result, so neither the destructor nor a second `close` passes the
    // finished handle to minizip again.
    zip_ = nullptr;
    if (rc != ZIP_OK) return "cannot finish the archive: " + ZipArchiveReader::errorText(rc);
    return std::nullopt;
}
