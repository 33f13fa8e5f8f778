#pragma once
#include <filesystem>
#include <string>

// What a person reads when the mail server refused a message for good and it
// was set aside (MailOutbox::setAside): that it is not sent again, where it
// is, how to send it anyway, and the server's reply (else the program's reason).
namespace MailSetAside {
// `subject` names the message when it is not the one on screen; `failure` is
// the program's output.
std::string text(const std::string& failure, const std::filesystem::path& file, const std::string& subject = {});
}  // namespace MailSetAside
