#include "platform/mail/MailOutbox.h"

#include <fcntl.h>
#include <unistd.h>
#include <gmime/gmime.h>

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>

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
// The smallest number no message of the outbox or the sent folder has; 0 when all are taken.
long firstFreeNumber() {
    std::vector<long> taken;
    for (const auto& folder : {MailOutbox::directory(), MailOutbox::sentDirectory()})
        for (const auto& name : NSFileManager::contentsOfDirectoryAtPath(folder.string()))
            if (long n = messageNumber(name)) taken.push_back(n);
    std::sort(taken.begin(), taken.end());
    long candidate = 1;
    for (long n : taken) {
        if (n > candidate) break;
        if (n == candidate) ++candidate;
    }
    return candidate <= MailOutbox::kLargestNumber ? candidate : 0;
}
}  // namespace

fs::path MailOutbox::directory() { return Container::root() / "Outbox"; }

fs::path MailOutbox::sentDirectory() { return Container::root() / "Sent"; }

bool MailOutbox::markSent(const fs::path& message) {
    // Both folders are opened without following a link planted in the
    // container, so a sent message never moves outside it.
    const int from = NoFollowOpen::folder(message.parent_path());
    const int to = from < 0 ? -1 : NoFollowOpen::folder(sentDirectory(), true);
    const auto name = message.filename();
    bool moved = to >= 0 && ::renameat(from, name.c_str(), to, name.c_str()) == 0;
    if (!moved) {
        SystemLog::write("MailOutbox: " + name.string() + " was sent but cannot be kept in " +
                         NoFollowOpen::describe(sentDirectory(), errno) + "; it leaves the Outbox all the same");
        // Sent it was: kept in the Outbox it would be sent again.
        if (from >= 0) ::unlinkat(from, name.c_str(), 0);
    }
    if (to >= 0) ::close(to);
    if (from >= 0) ::close(from);
    return moved;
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
}  // namespace

std::vector<MailOutbox::Waiting> MailOutbox::waiting() {
    initGMime();
    std::vector<Waiting> found;
    for (const auto& file : messages()) {
        // Only the head is read: a backup's message may be hundreds of megabytes.
        std::ifstream in(file, std::ios::binary);
        std::string head(16 * 1024, '\0');
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        head.resize(static_cast<std::size_t>(in.gcount()));
        head = head.substr(0, head.find("\r\n\r\n"));
        const std::string subject = headerValue(head, "Subject:");
        std::unique_ptr<char, GFree> decoded(g_mime_utils_header_decode_text(nullptr, subject.c_str()));
        std::string text = decoded ? decoded.get() : subject;
        std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.erase(0, 1);
        Waiting mail{text, std::nullopt};
        if (GDateTime* date = g_mime_utils_header_decode_date(headerValue(head, "Date:").c_str())) {
            mail.date = NSDate::dateWithTimeIntervalSince1970(static_cast<double>(g_date_time_to_unix(date)));
            g_date_time_unref(date);
        }
        found.push_back(std::move(mail));
    }
    return found;
}

std::optional<std::string> MailOutbox::deliver(const MailMessage& message, fs::path* written) {
    initGMime();
    auto folder = directory();
    if (!NSFileManager::fileExistsAtPath(folder.string())) {
        if (auto failure = NSFileManager::createDirectoryAtPath(folder.string(), true)) return failure;
    }
    // Numbers go on from the messages already sent, so none is taken twice;
    // past the largest they start again at the first free one.
    long next = 1;
    for (const auto& folder : {directory(), sentDirectory()})
        for (const auto& name : NSFileManager::contentsOfDirectoryAtPath(folder.string()))
            next = std::max(next, messageNumber(name) + 1);
    if (next > kLargestNumber) next = firstFreeNumber();
    if (next == 0) return "the Outbox has no free message number left";
    char name[32];
    std::snprintf(name, sizeof name, "%06ld.eml", next);
    auto file = folder / name;

    std::string error;
    auto mail = buildMessage(message, &error);
    if (!mail) return error;
    if (auto failure = writeMessage(mail.get(), file)) return failure;
    if (written) *written = file;
    return std::nullopt;
}
