/*
 * Reads a message file into plain strings and byte vectors with GMime, so callers never hold a
 * GMime object. The whole file is loaded and parsed from memory, the headers are copied, and then
 * the top-level MIME parts are walked in order. A text part in first place becomes the body, and
 * the other leaf parts become attachments. Objects created here are released through Ref, while
 * pointers from GMime getters are borrowed and stay valid only as long as the message does.
 */
#include "tests/platform/mail/ParsedMail.h"

#include <gmime/gmime.h>

#include <memory>
#include <mutex>

namespace {
// Gives up one reference, so a Ref may hold only a pointer whose reference belongs to the caller;
// a borrowed pointer put in one would be released twice.
struct Unref {
    void operator()(gpointer object) const {
        if (object) g_object_unref(object);
    }
};
template <class T>
using Ref = std::unique_ptr<T, Unref>;

// For strings GMime allocates for the caller: the text is copied before it is freed, and null
// becomes an empty string.
std::string owned(char* text) {
    std::string s = text ? text : "";
    g_free(text);
    return s;
}

// For strings GMime still owns: copied but not freed.
std::string orEmpty(const char* text) { return text ? text : ""; }

// Writing the wrapper to a stream undoes the transfer encoding. The bytes are copied out before
// the memory stream, which owns the array, is released; a part without content gives no bytes.
Bytes decodedContent(GMimePart* part) {
    Ref<GMimeStream> out(g_mime_stream_mem_new());
    if (auto* wrapper = g_mime_part_get_content(part)) g_mime_data_wrapper_write_to_stream(wrapper, out.get());
    GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(out.get()));
    return Bytes(bytes->data, bytes->data + bytes->len);
}
}  // namespace

std::optional<ParsedMail> ParsedMail::read(const std::filesystem::path& file) {
    // GMime must be initialised before its first use, and once per process even when several
    // threads read mail.
    static std::once_flag once;
    std::call_once(once, [] { g_mime_init(); });
    auto contents = NSFileManager::contentsAtPath(file.string());
    if (!contents) return std::nullopt;
    Ref<GMimeStream> stream(
        g_mime_stream_mem_new_with_buffer(reinterpret_cast<const char*>(contents->data()), contents->size()));
    Ref<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
    Ref<GMimeMessage> message(g_mime_parser_construct_message(parser.get(), nullptr));
    if (!message) return std::nullopt;

    ParsedMail mail;
    mail.from = owned(internet_address_list_to_string(g_mime_message_get_from(message.get()), nullptr, FALSE));
    mail.to = owned(internet_address_list_to_string(g_mime_message_get_to(message.get()), nullptr, FALSE));
    mail.subject = orEmpty(g_mime_message_get_subject(message.get()));
    mail.messageId = orEmpty(g_mime_message_get_message_id(message.get()));
    mail.date = orEmpty(g_mime_object_get_header(GMIME_OBJECT(message.get()), "Date"));

    GMimeObject* root = g_mime_message_get_mime_part(message.get());
    std::vector<GMimeObject*> parts;
    if (GMIME_IS_MULTIPART(root)) {
        // Only direct children are collected; a multipart nested inside another is not opened and
        // is skipped below.
        for (int i = 0; i < g_mime_multipart_get_count(GMIME_MULTIPART(root)); ++i)
            parts.push_back(g_mime_multipart_get_part(GMIME_MULTIPART(root), i));
    } else {
        parts.push_back(root);
    }
    for (size_t i = 0; i < parts.size(); ++i) {
        GMimeObject* object = parts[i];
        std::string type = owned(g_mime_content_type_get_mime_type(g_mime_object_get_content_type(object)));
        // Only the first part can be the body, so a text file attached later is still listed as an
        // attachment.
        if (i == 0 && GMIME_IS_TEXT_PART(object)) {
            mail.bodyType = type;
            // Lines end in CRLF on the wire; a mail program shows plain line breaks.
            mail.body = owned(g_mime_text_part_get_text(GMIME_TEXT_PART(object)));
            // Erasing the CR leaves the position on the LF, where the next search resumes; a CR
            // without an LF is kept.
            for (auto at = mail.body.find("\r\n"); at != std::string::npos; at = mail.body.find("\r\n", at))
                mail.body.erase(at, 1);
            continue;
        }
        if (!GMIME_IS_PART(object)) continue;
        Part part;
        part.mimeType = type;
        part.fileName = orEmpty(g_mime_part_get_filename(GMIME_PART(object)));
        part.disposition = orEmpty(g_mime_object_get_disposition(object));
        part.transferEncoding =
            orEmpty(g_mime_content_encoding_to_string(g_mime_part_get_content_encoding(GMIME_PART(object))));
        part.content = decodedContent(GMIME_PART(object));
        mail.attachments.push_back(std::move(part));
    }
    return mail;
}
