#include "platform/mail/MailOutbox.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <gmime/gmime.h>

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <memory>
#include <mutex>
#include <set>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NoFollowOpen.h"
#include "platform/foundation/SystemLog.h"

namespace fs = std::filesystem;

namespace {
void initGMime() {
    static std::once_flag once;
    std::call_once(once, [] { g_mime_init(); });
}

struct GObjectUnref {
    void operator()(gpointer object) const {
        if (object) g_object_unref(object);
    }
};
template <class T>
using GRef = std::unique_ptr<T, GObjectUnref>;

struct GFree {
    void operator()(gpointer p) const { g_free(p); }
};

// The number of one of the outbox's own names ("%06ld.eml": six digits or
// more, no leading zero beyond six, at most kLargestNumber), or 0 for any
// other name, which is left alone.
long messageNumber(const fs::path& file) {
    if (file.extension() != ".eml") return 0;
    const auto stem = file.stem().string();
    if (stem.size() < 6 || stem.size() > 9 || (stem.size() > 6 && stem[0] == '0')) return 0;
    long number = 0;
    const auto [end, error] = std::from_chars(stem.data(), stem.data() + stem.size(), number);
    if (error != std::errc() || end != stem.data() + stem.size() || number < 1 || number > MailOutbox::kLargestNumber)
        return 0;
    return number;
}

GRef<GMimeTextPart> bodyPart(const MailMessage& message) {
    GRef<GMimeTextPart> part(g_mime_text_part_new_with_subtype(message.bodyIsHTML ? "html" : "plain"));
    g_mime_text_part_set_text(part.get(), message.body.c_str());  // also sets charset=utf-8
    auto encoding = g_mime_part_get_best_content_encoding(GMIME_PART(part.get()), GMIME_ENCODING_CONSTRAINT_7BIT);
    g_mime_part_set_content_encoding(GMIME_PART(part.get()), encoding);
    return part;
}

// The attachment's content as a stream: its file's, read in pieces as the mail
// is written, or its bytes. Nothing when the file cannot be opened.
GRef<GMimeStream> contentStream(const MailAttachment& attachment, std::string* error) {
    if (attachment.file.empty())
        return GRef<GMimeStream>(g_mime_stream_mem_new_with_buffer(
            reinterpret_cast<const char*>(attachment.data.data()), attachment.data.size()));
    GError* failure = nullptr;
    GRef<GMimeStream> stream(g_mime_stream_fs_open(attachment.file.c_str(), O_RDONLY, 0, &failure));
    if (!stream) {
        *error = "cannot read the attachment " + attachment.file.string() + ": " +
                 (failure ? failure->message : "unknown error");
        if (failure) g_error_free(failure);
    }
    return stream;
}

GRef<GMimePart> attachmentPart(const MailAttachment& attachment, std::string* error) {
    // A type that is not "type/subtype" is sent as plain bytes.
    std::string mediaType = "application", subtype = "octet-stream";
    if (attachment.mimeType.find('/') != std::string::npos) {
        GRef<GMimeContentType> type(g_mime_content_type_parse(nullptr, attachment.mimeType.c_str()));
        if (type && g_mime_content_type_get_media_type(type.get()) &&
            g_mime_content_type_get_media_subtype(type.get())) {
            mediaType = g_mime_content_type_get_media_type(type.get());
            subtype = g_mime_content_type_get_media_subtype(type.get());
        }
    }
    GRef<GMimePart> part(g_mime_part_new_with_type(mediaType.c_str(), subtype.c_str()));
    g_mime_object_set_disposition(GMIME_OBJECT(part.get()), GMIME_DISPOSITION_ATTACHMENT);
    if (!attachment.fileName.empty()) g_mime_part_set_filename(part.get(), attachment.fileName.c_str());
    auto stream = contentStream(attachment, error);
    if (!stream) return nullptr;
    GRef<GMimeDataWrapper> content(g_mime_data_wrapper_new_with_stream(stream.get(), GMIME_CONTENT_ENCODING_DEFAULT));
    g_mime_part_set_content(part.get(), content.get());
    g_mime_part_set_content_encoding(part.get(), GMIME_CONTENT_ENCODING_BASE64);
    return part;
}

GRef<GMimeMessage> buildMessage(const MailMessage& message, std::string* error) {
    GRef<GMimeMessage> mail(g_mime_message_new(TRUE));
    if (!message.senderAddress.empty())
        g_mime_message_add_mailbox(mail.get(), GMIME_ADDRESS_TYPE_FROM,
                                   message.senderName.empty() ? nullptr : message.senderName.c_str(),
                                   message.senderAddress.c_str());
    for (const auto& to : message.toRecipients)
        g_mime_message_add_mailbox(mail.get(), GMIME_ADDRESS_TYPE_TO, nullptr, to.c_str());
    g_mime_message_set_subject(mail.get(), message.subject.c_str(), "utf-8");

    auto seconds = static_cast<gint64>(std::floor(Clock::current().now()));
    GDateTime* date = g_date_time_new_from_unix_utc(seconds);
    g_mime_message_set_date(mail.get(), date);
    g_date_time_unref(date);
    std::unique_ptr<char, GFree> id(g_mime_utils_generate_message_id("localhost"));
    g_mime_message_set_message_id(mail.get(), id.get());

    auto body = bodyPart(message);
    if (message.attachments.empty()) {
        g_mime_message_set_mime_part(mail.get(), GMIME_OBJECT(body.get()));
        return mail;
    }
    GRef<GMimeMultipart> mixed(g_mime_multipart_new_with_subtype("mixed"));
    g_mime_multipart_add(mixed.get(), GMIME_OBJECT(body.get()));
    for (const auto& attachment : message.attachments) {
        auto part = attachmentPart(attachment, error);
        if (!part) return nullptr;
        g_mime_multipart_add(mixed.get(), GMIME_OBJECT(part.get()));
    }
    g_mime_message_set_mime_part(mail.get(), GMIME_OBJECT(mixed.get()));
    return mail;
}

// Writes the message into the file through a buffer, so a large attachment is
// encoded piece by piece; a half-written file is removed.
std::optional<std::string> writeMessage(GMimeMessage* mail, const fs::path& file) {
    auto partial = file;
    partial += ".part";
    // Through the outbox's own folder, so a link planted in the container is never written through.
    const int fd = NoFollowOpen::fresh(partial, O_WRONLY, 0600);
    if (fd < 0) return "cannot write the message to " + NoFollowOpen::describe(partial, errno);
    GRef<GMimeStream> fileStream(g_mime_stream_fs_new(fd));
    GRef<GMimeStream> out(g_mime_stream_buffer_new(fileStream.get(), GMIME_STREAM_BUFFER_BLOCK_WRITE));
    GMimeFormatOptions* options = g_mime_format_options_new();
    g_mime_format_options_set_newline_format(options, GMIME_NEWLINE_FORMAT_DOS);
    bool written = g_mime_object_write_to_stream(GMIME_OBJECT(mail), options, out.get()) >= 0 &&
                   g_mime_stream_flush(out.get()) == 0 && g_mime_stream_flush(fileStream.get()) == 0;
    g_mime_format_options_free(options);
    written = g_mime_stream_close(fileStream.get()) == 0 && written;
    std::error_code ec;
    if (written) fs::rename(partial, file, ec);
    if (!written || ec) {
        fs::remove(partial, ec);
        return "cannot write the message to " + file.string();
    }
    return std::nullopt;
}
}  // namespace

namespace {
// The file in the Outbox that remembers the largest number given, so a
// message that could not be kept once sent never passes its number on.
constexpr const char* kLastNumber = ".last-number";

// The outbox's own names in `folder`, read without following a link to it or
// in it (a link standing for "Sent" holds none of ours).
std::vector<std::string> ownNames(const fs::path& folder) {
    std::vector<std::string> names;
    const int fd = NoFollowOpen::folder(folder);
    if (fd < 0) return names;
    DIR* listing = ::fdopendir(fd);
    if (!listing) {
        ::close(fd);
        return names;
    }
    while (const dirent* entry = ::readdir(listing))
        if (messageNumber(entry->d_name) > 0) names.emplace_back(entry->d_name);
    ::closedir(listing);
    return names;
}

std::vector<long> takenNumbers() {
    std::vector<long> taken;
    for (const auto& folder : {MailOutbox::directory(), MailOutbox::handOverDirectory(), MailOutbox::refusedDirectory(),
                               MailOutbox::sentDirectory()})
        for (const auto& name : ownNames(folder)) taken.push_back(messageNumber(name));
    return taken;
}

// A file of ours opened for reading, only when it is a regular file: never a
// link followed nor a FIFO waited on (the descriptor is non-blocking). -1
// otherwise, errno kept when it could not be opened, `*notRegular` set when
// something else stands there.
int openRegular(const fs::path& file, bool* notRegular = nullptr) {
    const int fd = NoFollowOpen::file(file, O_RDONLY | O_NONBLOCK, 0);
    if (fd < 0) return -1;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) return fd;
    ::close(fd);
    if (notRegular) *notRegular = true;
    return -1;
}

// The largest number given so far, as remembered; 0 when none is.
long lastNumberGiven() {
    const int fd = openRegular(MailOutbox::directory() / kLastNumber);
    if (fd < 0) return 0;
    char text[24] = {};
    long number = 0;
    const ssize_t got = ::read(fd, text, sizeof text - 1);
    if (got > 0) std::from_chars(text, text + got, number);
    ::close(fd);
    return std::clamp(number, 0L, MailOutbox::kLargestNumber);
}

void rememberNumber(long number) {
    const int folder = NoFollowOpen::folder(MailOutbox::directory());
    if (folder < 0) return;
    const std::string partial = std::string(kLastNumber) + ".part";
    const int fd = NoFollowOpen::freshIn(folder, partial, O_WRONLY, 0600);
    const std::string text = std::to_string(number) + "\n";
    bool written = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (fd >= 0) written = ::close(fd) == 0 && written;
    if (!written || ::renameat(folder, partial.c_str(), folder, kLastNumber) != 0) {
        ::unlinkat(folder, partial.c_str(), 0);
        SystemLog::write("MailOutbox: cannot remember the message number " + std::to_string(number));
    }
    ::close(folder);
}

// The smallest number no message of the outbox's folders has; 0 when all are taken.
long firstFreeNumber() {
    std::vector<long> taken = takenNumbers();
    std::sort(taken.begin(), taken.end());
    long candidate = 1;
    for (long n : taken) {
        if (n > candidate) break;
        if (n == candidate) ++candidate;
    }
    return candidate <= MailOutbox::kLargestNumber ? candidate : 0;
}

// Moves `name` from one folder to another, neither followed through a link;
// errno is kept on failure.
bool moveBetween(const fs::path& fromFolder, const fs::path& toFolder, const fs::path& name, bool create = false) {
    const int from = NoFollowOpen::folder(fromFolder);
    const int to = from < 0 ? -1 : NoFollowOpen::folder(toFolder, create);
    const bool moved = to >= 0 && ::renameat(from, name.c_str(), to, name.c_str()) == 0;
    const int error = errno;
    if (to >= 0) ::close(to);
    if (from >= 0) ::close(from);
    errno = error;
    return moved;
}

// A message file read as parts, its contents left in the file.
GRef<GMimeMessage> parsed(const fs::path& file) {
    const int fd = openRegular(file);
    if (fd < 0) return nullptr;
    GRef<GMimeStream> stream(g_mime_stream_fs_new(fd));
    GRef<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
    g_mime_parser_set_persist_stream(parser.get(), TRUE);
    return GRef<GMimeMessage>(g_mime_parser_construct_message(parser.get(), nullptr));
}

std::string typeOf(GMimeObject* part) {
    std::unique_ptr<char, GFree> type(g_mime_content_type_get_mime_type(g_mime_object_get_content_type(part)));
    return type ? type.get() : "";
}

// The message's attachments (parts of its top multipart): index and type.
std::vector<std::pair<int, std::string>> attachments(GMimeMessage* mail) {
    std::vector<std::pair<int, std::string>> found;
    GMimeObject* top = g_mime_message_get_mime_part(mail);
    if (!top || !GMIME_IS_MULTIPART(top)) return found;
    GMimeMultipart* parts = GMIME_MULTIPART(top);
    for (int i = 0; i < g_mime_multipart_get_count(parts); ++i) {
        GMimeObject* part = g_mime_multipart_get_part(parts, i);
        if (GMIME_IS_PART(part) && g_mime_part_is_attachment(GMIME_PART(part))) found.emplace_back(i, typeOf(part));
    }
    return found;
}

// Rewrites the sent message `file` with its attachments of `types` replaced
// by a line naming them; the rest stays as it was.
void dropAttachments(const fs::path& file, const std::set<std::string>& types) {
    auto mail = parsed(file);
    if (!mail) return;
    bool changed = false;
    GMimeMultipart* parts = nullptr;
    for (const auto& [index, type] : attachments(mail.get())) {
        if (!types.count(type)) continue;
        parts = GMIME_MULTIPART(g_mime_message_get_mime_part(mail.get()));
        GMimePart* old = GMIME_PART(g_mime_multipart_get_part(parts, index));
        const char* name = g_mime_part_get_filename(old);
        GRef<GMimeTextPart> note(g_mime_text_part_new_with_subtype("plain"));
        const std::string text = "The attachment \"" + std::string(name ? name : "") + "\" (" + type +
                                 ") was dropped from this copy once a newer one of its type was sent.\n";
        g_mime_text_part_set_text(note.get(), text.c_str());
        GMimeObject* replaced = g_mime_multipart_replace(parts, index, GMIME_OBJECT(note.get()));
        if (replaced) g_object_unref(replaced);
        changed = true;
    }
    if (changed && writeMessage(mail.get(), file))
        SystemLog::write("MailOutbox: cannot drop the attachments of " + file.filename().string() + " in Sent");
}

// Sent keeps the newest attachment of each type whole.
void trimSent(const fs::path& newest) {
    auto mail = parsed(newest);
    if (!mail) return;
    std::set<std::string> types;
    for (const auto& attachment : attachments(mail.get())) types.insert(attachment.second);
    if (types.empty()) return;
    const long number = messageNumber(newest.filename());
    for (const auto& name : ownNames(MailOutbox::sentDirectory()))
        if (messageNumber(name) < number) dropAttachments(MailOutbox::sentDirectory() / name, types);
}
}  // namespace

fs::path MailOutbox::directory() { return Container::root() / "Outbox"; }

fs::path MailOutbox::sentDirectory() { return Container::root() / "Sent"; }

fs::path MailOutbox::handOverDirectory() { return directory() / "Sending"; }

fs::path MailOutbox::refusedDirectory() { return directory() / "Refused"; }

fs::path MailOutbox::markSent(const fs::path& message, std::string* notKept) {
    initGMime();
    // Both folders are opened without following a link planted in the
    // container, so a sent message never moves outside it.
    const auto name = message.filename();
    if (moveBetween(message.parent_path(), sentDirectory(), name, true)) {
        trimSent(sentDirectory() / name);
        return sentDirectory() / name;
    }
    const std::string why = NoFollowOpen::describe(sentDirectory(), errno);
    SystemLog::write("MailOutbox: " + name.string() + " was sent but cannot be kept in " + why +
                     "; it leaves the Outbox all the same");
    if (notKept) *notKept = why;
    // Sent it was: kept in the Outbox it would be sent again.
    if (const int from = NoFollowOpen::folder(message.parent_path()); from >= 0) {
        ::unlinkat(from, name.c_str(), 0);
        ::close(from);
    }
    return {};
}

int MailOutbox::handOver(const fs::path& message, fs::path* marked, std::string* why) {
    const auto name = message.filename();
    if (!moveBetween(message.parent_path(), handOverDirectory(), name, true)) {
        if (why) *why = NoFollowOpen::describe(message, errno);
        return -1;
    }
    // Opened once, and that is what the program reads: a FIFO or a link
    // swapped in under the name is never waited on or followed.
    const fs::path handed = handOverDirectory() / name;
    bool notRegular = false;
    const int fd = openRegular(handed, &notRegular);
    if (fd < 0) {
        if (why) *why = notRegular ? message.string() + " is not a regular file" : NoFollowOpen::describe(message, errno);
        moveBetween(handOverDirectory(), message.parent_path(), name);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (marked) *marked = handed;
    return fd;
}

void MailOutbox::putBack(const fs::path& marked) {
    if (!moveBetween(marked.parent_path(), directory(), marked.filename()))
        SystemLog::write("MailOutbox: cannot put " + marked.string() + " back: " + NoFollowOpen::describe(directory(), errno));
}

fs::path MailOutbox::setAside(const fs::path& marked) {
    if (moveBetween(marked.parent_path(), refusedDirectory(), marked.filename(), true))
        return refusedDirectory() / marked.filename();
    SystemLog::write("MailOutbox: cannot set " + marked.filename().string() + " aside in " +
                     NoFollowOpen::describe(refusedDirectory(), errno) + "; it waits in the Outbox");
    putBack(marked);
    return {};
}

int MailOutbox::recoverHandOvers() {
    int recovered = 0;
    for (const auto& name : ownNames(handOverDirectory()))
        if (moveBetween(handOverDirectory(), directory(), name)) {
            ++recovered;
            SystemLog::write("MailOutbox: the hand-over of " + name + " to the mail program was cut off; it is sent again");
        }
    return recovered;
}

std::vector<fs::path> MailOutbox::messages() {
    std::vector<fs::path> found;
    for (const auto& name : NSFileManager::contentsOfDirectoryAtPath(directory().string()))
        // Only the outbox's own files: a FIFO or link under one of its names would
        // hold whoever reads it (the alert naming what waits, the mail program).
        if (std::error_code ec; messageNumber(name) > 0 && fs::symlink_status(directory() / name, ec).type() ==
                                                               fs::file_type::regular)
            found.push_back(directory() / name);
    std::sort(found.begin(), found.end(),
              [](const fs::path& a, const fs::path& b) { return messageNumber(a) < messageNumber(b); });
    return found;
}

namespace {
// A message's head: only that is read, a backup's message may be hundreds of
// megabytes. Never a FIFO or a link swapped in under its name.
std::string headOf(const fs::path& file) {
    std::string head(16 * 1024, '\0');
    const int fd = openRegular(file);
    ssize_t got = 0;
    if (fd >= 0) {
        got = ::read(fd, head.data(), head.size());
        ::close(fd);
    }
    head.resize(static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
    return head.substr(0, head.find("\r\n\r\n"));
}

// A header's unfolded value in the message's head ("Subject:"), or "".
std::string headerValue(const std::string& head, const std::string& name) {
    for (auto at = head.find(name); at != std::string::npos; at = head.find(name, at + 1)) {
        if (at != 0 && head[at - 1] != '\n') continue;
        auto end = at;
        // Folded lines go on with a space or tab.
        while ((end = head.find("\r\n", end + 1)) != std::string::npos && end + 2 < head.size() &&
               (head[end + 2] == ' ' || head[end + 2] == '\t')) {
        }
        std::string value = head.substr(at + name.size(), end == std::string::npos ? std::string::npos : end - at - name.size());
        std::erase_if(value, [](char c) { return c == '\r' || c == '\n'; });
        return value;
    }
    return {};
}

std::string decodedSubject(const std::string& head) {
    const std::string subject = headerValue(head, "Subject:");
    std::unique_ptr<char, GFree> decoded(g_mime_utils_header_decode_text(nullptr, subject.c_str()));
    std::string text = decoded ? decoded.get() : subject;
    std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.erase(0, 1);
    return text;
}
}  // namespace

std::vector<MailOutbox::Waiting> MailOutbox::waiting() {
    initGMime();
    std::vector<Waiting> found;
    for (const auto& file : messages()) {
        const std::string head = headOf(file);
        Waiting mail{decodedSubject(head), std::nullopt};
        if (GDateTime* date = g_mime_utils_header_decode_date(headerValue(head, "Date:").c_str())) {
            mail.date = NSDate::dateWithTimeIntervalSince1970(static_cast<double>(g_date_time_to_unix(date)));
            g_date_time_unref(date);
        }
        found.push_back(std::move(mail));
    }
    return found;
}

std::string MailOutbox::subject(const fs::path& file) {
    initGMime();
    return decodedSubject(headOf(file));
}

std::optional<std::string> MailOutbox::deliver(const MailMessage& message, fs::path* written) {
    initGMime();
    auto folder = directory();
    if (!NSFileManager::fileExistsAtPath(folder.string())) {
        if (auto failure = NSFileManager::createDirectoryAtPath(folder.string(), true)) return failure;
    }
    // Numbers go on from every message given one (waiting, handed over, set
    // aside, sent, or sent and not kept), so none is taken twice; past the
    // largest they start again at the first free one.
    long last = lastNumberGiven();
    for (long taken : takenNumbers()) last = std::max(last, taken);
    long next = last + 1;
    if (next > kLargestNumber) next = firstFreeNumber();
    if (next == 0) return "the Outbox has no free message number left";
    char name[32];
    std::snprintf(name, sizeof name, "%06ld.eml", next);
    auto file = folder / name;

    std::string error;
    auto mail = buildMessage(message, &error);
    if (!mail) return error;
    if (auto failure = writeMessage(mail.get(), file)) return failure;
    // Remembered once the message stands, so a message that fails leaves nothing.
    if (next > last) rememberNumber(next);
    if (written) *written = file;
    return std::nullopt;
}
