#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/NSFileManager.h"
#include "tests/app/desktop/DesktopServices.h"
#include "tests/platform/mail/ParsedMail.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {
// Far beyond a run's own seconds: only a run that hangs reaches it.
constexpr auto kLongestRun = std::chrono::seconds(150);
constexpr const char* kSignedIn = "driver@drivlo.example";

std::string readText(const fs::path& file) {
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
}

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t found = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
    return found;
}

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct Ran {
    int status = -1;  // the exit status, or -1 when it did not exit by itself
    std::string output;
};

// `drivlo backup` as a person runs it, with the mail program the machine's
// owner set up, in one container.
class MailedBackupTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string folder = (fs::temp_directory_path() / "drivlo-mailed-backup-XXXXXX").string();
        ASSERT_NE(mkdtemp(folder.data()), nullptr);
        scratch_ = folder;
        home_ = scratch_ / "home";
        server_ = std::make_unique<MailServer>(scratch_ / "mail");
    }
    void TearDown() override {
        server_.reset();
        std::error_code ec;
        fs::remove_all(scratch_, ec);
    }

    // Runs drivlo with `args` and the environment changed by `extra` (an empty value unsets).
    Ran drivlo(const std::vector<std::string>& args, std::map<std::string, std::string> extra = {}) {
        extra["DRIVLO_HOME"] = home_.string();
        extra["XDG_CONFIG_HOME"] = (scratch_ / "config").string();
        std::vector<std::string> environment;
        for (char** entry = environ; *entry; ++entry) {
            const std::string text = *entry;
            if (!extra.count(text.substr(0, text.find('=')))) environment.push_back(text);
        }
        for (const auto& [name, value] : extra)
            if (!value.empty()) environment.push_back(name + "=" + value);
        std::vector<char*> envp;
        for (auto& entry : environment) envp.push_back(entry.data());
        envp.push_back(nullptr);
        std::vector<std::string> argv{DRIVLO_BINARY};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> argp;
        for (auto& a : argv) argp.push_back(a.data());
        argp.push_back(nullptr);
        const fs::path output = scratch_ / "run.out";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        pid_t pid = -1;
        Ran run;
        if (posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), envp.data()) != 0) return run;
        posix_spawn_file_actions_destroy(&actions);
        const int status = awaitEnd(pid, kLongestRun);
        if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
        run.output = readText(output);
        return run;
    }

    // A mail program of the test's own: a shell script.
    fs::path program(const std::string& name, const std::string& script, fs::perms perms = fs::perms::owner_all) {
        const fs::path file = scratch_ / "programs" / name;
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "#!/bin/sh\n" << script;
        fs::permissions(file, perms);
        return file;
    }

    fs::path outbox() const { return home_ / "Outbox"; }
    fs::path sent() const { return home_ / "Sent"; }

    fs::path scratch_;
    fs::path home_;
    std::unique_ptr<MailServer> server_;
};

// Whatever the mail program does, the command says what became of the backup:
// mailed (kept in "Sent") only when the program took it; otherwise why not, a
// failing exit status, and the backup waiting in the Outbox. A program named
// that cannot be run is said once at start.
TEST_F(MailedBackupTest, TheCommandSaysWhatTheMailProgramDid) {
    ASSERT_TRUE(server_->start(false, "owner@example.net")) << server_->log();
    const std::string sendmail = server_->sendmail().string();
    // The first run signs up; sending is off: the backup is only kept.
    auto first = drivlo({"backup"});
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_EQ(first.output.find("Backup mailed"), std::string::npos) << first.output;
    EXPECT_NE(first.output.find("Mail sending is off: the backup mail was kept in the Outbox: " + outbox().string()),
              std::string::npos)
        << first.output;
    // The alert's paragraphs are lines of the terminal's, not "\n" written out.
    EXPECT_EQ(first.output.find("\\n"), std::string::npos) << first.output;
    EXPECT_NE(first.output.find("It is sent once mail sending is switched on.\n           Waiting in the Outbox: \""),
              std::string::npos)
        << first.output;

    const std::string cannotRun = "cannot be run (";
    struct Case {
        const char* name;
        std::string transport;         // DRIVLO_MAIL_TRANSPORT
        std::string path;              // PATH, when not this process's
        bool mailed;
        std::string said;              // in the output
        bool toldAtStart;              // the transport cannot be run
    };
    const fs::path sleeper = scratch_ / "sleeper.pid";
    const Case cases[] = {
        {"takes it", sendmail, "", true, "Backup mailed to " + std::string(kSignedIn) + ": " + sent().string(), false},
        {"needs 3 s", program("slow", "sleep 3\nexec '" + sendmail + "' \"$@\"\n").string(), "", true,
         "Backup mailed to", false},
        {"leaves a child holding its standard error",
         program("lingering", "sleep 600 &\necho $! > '" + sleeper.string() + "'\nexec '" + sendmail + "' \"$@\"\n")
             .string(),
         "", true, "Backup mailed to", false},
        {"refuses for now (75)", program("busy", "cat >/dev/null\necho 'sendmail: try again later' >&2\nexit 75\n").string(),
         "", false, "The backup mail could not be sent: sendmail: try again later", false},
        {"refuses without a word (1)", program("refusing", "cat >/dev/null\nexit 1\n").string(), "", false,
         "The backup mail could not be sent: refusing exited with status 1", false},
        {"crashes", program("crashing", "kill -SEGV $$\n").string(), "", false,
         "The backup mail could not be sent: crashing was ended by signal 11", false},
        {"missing", (scratch_ / "programs" / "missing").string(), "", false, "The backup mail could not be sent: ", true},
        {"not executable", program("plain", "exit 0\n", fs::perms::owner_read | fs::perms::owner_write).string(), "",
         false, "The backup mail could not be sent: ", true},
        {"a folder", (scratch_ / "programs").string(), "", false, "The backup mail could not be sent: ", true},
        {"sendmail not on the PATH", "sendmail", "/usr/bin:/bin", false, "The backup mail could not be sent: ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(outbox());
        fs::remove_all(sent());
        fs::remove_all(server_->received(""));
        fs::create_directories(server_->received(""));
        ASSERT_TRUE(server_->start(false, "owner@example.net")) << server_->log();  // counts from 1 again
        // Names another program left in the Outbox are not the application's own.
        fs::create_directories(outbox());
        for (const char* name : {"99999999999999999999.eml", "9223372036854775807.eml"})
            std::ofstream(outbox() / name) << "Subject: not ours\r\n\r\n";
        std::map<std::string, std::string> environment{{"DRIVLO_MAIL_TRANSPORT", c.transport}};
        if (!c.path.empty()) environment["PATH"] = c.path;
        const auto run = drivlo({"backup"}, environment);
        if (fs::exists(sleeper)) {
            ::kill(std::stoi(readText(sleeper)), SIGKILL);
            fs::remove(sleeper);
        }
        EXPECT_EQ(run.status, c.mailed ? 0 : 1) << run.output;
        EXPECT_NE(run.output.find(c.said), std::string::npos) << run.output;
        EXPECT_EQ(count(run.output, cannotRun), c.toldAtStart ? 1u : 0u) << run.output;
        const auto kept = namesIn(outbox());
        if (c.mailed) {
            EXPECT_EQ(namesIn(sent()), std::vector<std::string>{"000001.eml"});
            EXPECT_EQ(kept, (std::vector<std::string>{"9223372036854775807.eml", "99999999999999999999.eml"}));
            auto mail = ParsedMail::read(server_->received("1.eml"));
            ASSERT_TRUE(mail) << server_->log();
            EXPECT_EQ(mail->from, kSignedIn);
            EXPECT_EQ(mail->to, kSignedIn);
            ASSERT_EQ(mail->attachments.size(), 1u);
            EXPECT_EQ(mail->attachments[0].content,
                      *NSFileManager::contentsAtPath((home_ / "Library/Application Support/Drivlo.dlb").string()));
            EXPECT_FALSE(fs::exists(server_->received("2.eml"))) << "only the backup is sent";
        } else {
            EXPECT_EQ(kept, (std::vector<std::string>{"000001.eml", "9223372036854775807.eml",
                                                       "99999999999999999999.eml"}));
            EXPECT_NE(run.output.find("Waiting in the Outbox: \"Drivlo Backup - "), std::string::npos) << run.output;
            EXPECT_FALSE(fs::exists(sent() / "000001.eml"));
        }
    }
}

// A backup kept while the server was away goes out at the next start, before
// the new one; the mail program named in the settings file as the README
// shows it (a plain string) is the one used.
TEST_F(MailedBackupTest, KeptMailGoesOutAtTheNextStartThroughTheProgramOfTheSettingsFile) {
    ASSERT_TRUE(server_->start(false));
    auto first = drivlo({"backup"});
    ASSERT_EQ(first.status, 0) << first.output;
    ASSERT_EQ(namesIn(outbox()), (std::vector<std::string>{"000001.eml", "000002.eml"}));

    const fs::path settings = home_ / "Library/Preferences/drivlo.settings.json";
    auto values = nlohmann::json::parse(readText(settings));
    values["kMailTransport"] = server_->sendmail().string();
    std::ofstream(settings) << values.dump(2);
    const auto second = drivlo({"backup"});
    EXPECT_EQ(second.status, 0) << second.output;
    EXPECT_NE(second.output.find("Backup mailed to"), std::string::npos) << second.output;
    // The sign-up's address check, the first backup, then the new one.
    EXPECT_TRUE(namesIn(outbox()).empty()) << second.output;
    EXPECT_EQ(namesIn(sent()), (std::vector<std::string>{"000001.eml", "000002.eml", "000003.eml"}));
    EXPECT_TRUE(fs::exists(server_->received("3.eml"))) << server_->log();
    // The address check comes from the account's own address, as the backups do.
    auto check = ParsedMail::read(server_->received("1.eml"));
    ASSERT_TRUE(check) << server_->log();
    EXPECT_EQ(check->subject, "Verify your email for Drivlo");
    EXPECT_EQ(check->from, kSignedIn);
}

// Whatever the mail program writes (a line of any length, escape sequences)
// and whatever a kept mail's subject holds, the command ends and says so with
// its status, and neither its output nor the log file hands a control
// character to the terminal. Every line of the log has its time, and each line
// of the program's words says whose they are.
TEST_F(MailedBackupTest, AnythingTheProgramWritesReachesTheTerminalAndTheLogHarmlessly) {
    ASSERT_TRUE(server_->start(false));
    ASSERT_EQ(drivlo({"backup"}).status, 0);
    const std::string longLine = "head -c 100000 /dev/zero | tr '\\0' x >&2\necho >&2\n";
    struct Case {
        const char* name;
        std::string script;
        std::string said;  // in the output
    };
    const Case cases[] = {
        {"a line of 100,000 characters", "cat >/dev/null\n" + longLine + "exit 1\n",
         "The backup mail could not be sent: xxxxxxxxxx"},
        {"a refusal of 100,000 characters",
         "cat >/dev/null\nprintf 'sendmail: server message: 550 5.1.1 ' >&2\n" + longLine + "exit 67\n",
         "The backup mail could not be sent: sendmail: server message: 550 5.1.1 xxxxxxxxxx"},
        {"escape sequences on two lines",
         "cat >/dev/null\nprintf '\\033]0;owned\\007\\033[2Jsendmail: try again\\nsecond line\\n' >&2\nexit 75\n",
         "The backup mail could not be sent: \\x1b]0;owned\\x07\\x1b[2Jsendmail: try again\nsecond line\n"},
    };
    // A kept mail another run left, with a subject that would retitle the terminal.
    std::ofstream(outbox() / "000900.eml") << "Subject: \x1b]0;owned\x07Kept \x1b[31mreport\r\n"
                                              "Date: Mon, 14 Dec 2026 09:12:05 +0000\r\nTo: a@example.net\r\n\r\nbody\r\n";
    const std::regex timed(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}[+-]\d{4} )");
    const fs::path log = home_ / "Documents/Log.txt";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(log);
        const auto run = drivlo({"backup"}, {{"DRIVLO_MAIL_TRANSPORT", program("talkative", c.script).string()}});
        EXPECT_EQ(run.status, 1) << run.output.substr(0, 2000);
        EXPECT_NE(run.output.find(c.said), std::string::npos) << run.output.substr(0, 2000);
        EXPECT_NE(run.output.find("\"\\x1b]0;owned\\x07Kept \\x1b[31mreport\""), std::string::npos)
            << run.output.substr(0, 2000);
        const std::string logged = readText(log);
        for (const auto& [where, text] : {std::pair{"output", run.output}, std::pair{"log", logged}})
            for (char control : {'\x1b', '\x07', '\r'})
                EXPECT_EQ(text.find(control), std::string::npos) << where << " holds \\x" << int(control);
        std::istringstream lines(logged);
        std::size_t programLines = 0;
        for (std::string line; std::getline(lines, line);) {
            EXPECT_TRUE(std::regex_search(line.substr(0, 40), timed)) << line.substr(0, 200);
            if (line.find("xxxxxxxxxx") == std::string::npos && line.find("second line") == std::string::npos) continue;
            ++programLines;
            EXPECT_TRUE(line.find("The mail program did not take 0") != std::string::npos ||
                        line.find("Backup mail failed: ") != std::string::npos ||
                        line.find("MFMailComposeViewController: the mail 0") != std::string::npos)
                << line.substr(0, 200);
        }
        EXPECT_GT(programLines, 0u) << logged.substr(0, 2000);
    }
}

// Two backups of one day have one subject: the waiting line tells them apart
// by the time each was written.
TEST_F(MailedBackupTest, WaitingBackupsOfOneSubjectAreToldApartByTheirTimes) {
    ASSERT_TRUE(server_->start(false));
    ASSERT_EQ(drivlo({"backup"}).status, 0);
    fs::remove_all(outbox());
    const std::map<std::string, std::string> refusing{
        {"DRIVLO_MAIL_TRANSPORT", program("busy", "cat >/dev/null\necho 'try again later' >&2\nexit 75\n").string()}};
    ASSERT_EQ(drivlo({"backup"}, refusing).status, 1);
    const auto second = drivlo({"backup"}, refusing);
    ASSERT_EQ(second.status, 1) << second.output;
    const std::regex waiting(R"re(Waiting in the Outbox: ("Drivlo Backup - [^"]+" \([^)]+\)), ("Drivlo Backup - [^"]+" \([^)]+\))\.)re");
    std::smatch found;
    ASSERT_TRUE(std::regex_search(second.output, found, waiting)) << second.output;
    EXPECT_NE(found[1].str(), found[2].str()) << second.output;
}
}  // namespace
