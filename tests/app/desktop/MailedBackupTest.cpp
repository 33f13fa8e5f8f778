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


std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The messages in `folder` (its ".eml" files), without its folders.
std::vector<std::string> messagesIn(const fs::path& folder) {
    auto names = namesIn(folder);
    std::erase_if(names, [&](const std::string& name) {
        return fs::path(name).extension() != ".eml" || !fs::is_regular_file(fs::symlink_status(folder / name));
    });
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
    Ran drivlo(const std::vector<std::string>& args, std::map<std::string, std::string> extra = {},
               std::chrono::seconds longest = kLongestRun) {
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
        const int status = awaitEnd(pid, longest);
        if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
        run.output = wholeText(output);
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
    fs::path handedOver() const { return outbox() / "Sending"; }
    fs::path refused() const { return outbox() / "Refused"; }

    // A message kept in the Outbox from an earlier run, to `to`; its Message-Id.
    std::string plant(const std::string& name, const std::string& to, const std::string& subject) {
        fs::create_directories(outbox());
        std::string local = subject;
        std::replace(local.begin(), local.end(), ' ', '-');
        const std::string id = "<" + local + "@kept.example>";
        std::ofstream(outbox() / name) << "To: " << to << "\r\nSubject: " << subject << "\r\nMessage-Id: " << id
                                       << "\r\n\r\nKept.\r\n";
        return id;
    }
    // The first run signs up with sending off; the Outbox is emptied after it.
    void signUp() {
        const auto first = drivlo({"backup"});
        ASSERT_EQ(first.status, 0) << first.output;
        fs::remove_all(outbox());
    }

    fs::path scratch_;
    fs::path home_;
    std::unique_ptr<MailServer> server_;
};

// Whatever the mail program does, the command says what became of the backup:
// mailed (kept in "Sent") only when the program took it; otherwise why not, a
// failing exit status, and the backup waiting in the Outbox, or set aside when
// it was refused for good. A program that does not answer within its bound is
// a failure, never a success. A program named that cannot be run is said once
// at start.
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
        bool setAside = false;         // refused for good
        MailServer::Answer server = MailServer::Answer::Take;
    };
    const fs::path sleeper = scratch_ / "sleeper.pid";
    const std::string setAsideAs = "The backup mail could not be sent: The mail server refused the message for good, "
                                   "so it is not sent again: it was set aside as " +
                                   (refused() / "000001.eml").string() +
                                   ". To send it anyway, move it back into the Outbox.";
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
        {"reads the message, then hangs", program("hanging", "cat >/dev/null\nexec sleep 600\n").string(), "", false,
         "The backup mail could not be sent: the mail program did not answer within 8 seconds", false},
        {"reads the message, then stops itself", program("stopping", "cat >/dev/null\nkill -STOP $$\n").string(), "",
         false, "The backup mail could not be sent: the mail program did not answer within 8 seconds", false},
        {"the server refuses for now", sendmail, "", false, "451 4.2.1 Mailbox busy", false, false,
         MailServer::Answer::Defer},
        {"the server refuses for good", sendmail, "", false,
         setAsideAs + "\n\n550 5.7.1 Relaying denied", false, true, MailServer::Answer::Refuse},
        {"the addressee is unknown (67)",
         program("nouser", "cat >/dev/null\necho 'sendmail: User unknown' >&2\nexit 67\n").string(), "", false,
         setAsideAs + "\n\nsendmail: User unknown", false, true},
        {"the message is wrong (65)", program("dataerr", "cat >/dev/null\nexit 65\n").string(), "", false, setAsideAs,
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(outbox());
        fs::remove_all(sent());
        fs::remove_all(server_->received(""));
        fs::create_directories(server_->received(""));
        ASSERT_TRUE(server_->start(c.server, "owner@example.net")) << server_->log();  // counts from 1 again
        // Names another program left in the Outbox are not the application's own.
        fs::create_directories(outbox());
        for (const char* name : {"99999999999999999999.eml", "9223372036854775807.eml"})
            std::ofstream(outbox() / name) << "Subject: not ours\r\n\r\n";
        std::map<std::string, std::string> environment{{"DRIVLO_MAIL_TRANSPORT", c.transport},
                                                       {"DRIVLO_MAIL_WAIT", "8"}};
        if (!c.path.empty()) environment["PATH"] = c.path;
        const auto run = drivlo({"backup"}, environment);
        if (fs::exists(sleeper)) {
            ::kill(std::stoi(wholeText(sleeper)), SIGKILL);
            fs::remove(sleeper);
        }
        EXPECT_EQ(run.status, c.mailed ? 0 : 1) << run.output;
        EXPECT_NE(run.output.find(c.said), std::string::npos) << run.output;
        EXPECT_EQ(occurrences(run.output, cannotRun), c.toldAtStart ? 1u : 0u) << run.output;
        const auto kept = messagesIn(outbox());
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
        } else if (c.setAside) {
            EXPECT_EQ(namesIn(refused()), std::vector<std::string>{"000001.eml"});
            EXPECT_EQ(kept, (std::vector<std::string>{"9223372036854775807.eml", "99999999999999999999.eml"}));
            EXPECT_EQ(run.output.find("Waiting in the Outbox"), std::string::npos) << run.output;
        } else {
            EXPECT_EQ(kept, (std::vector<std::string>{"000001.eml", "9223372036854775807.eml",
                                                       "99999999999999999999.eml"}));
            EXPECT_NE(run.output.find("Waiting in the Outbox: \"Drivlo Backup - "), std::string::npos) << run.output;
            EXPECT_FALSE(fs::exists(sent() / "000001.eml"));
        }
        EXPECT_TRUE(namesIn(handedOver()).empty()) << "no hand-over is left unanswered";
        EXPECT_EQ(run.output.find("Backup mailed"), c.mailed ? run.output.find("Backup mailed") : std::string::npos)
            << run.output;
        EXPECT_TRUE(fs::exists(server_->received("1.eml")) == c.mailed) << server_->log();
    }
}

// A backup kept while the server was away goes out at the next start, before
// the new one; the mail program named in the settings file as the README
// shows it (a plain string) is the one used.
TEST_F(MailedBackupTest, KeptMailGoesOutAtTheNextStartThroughTheProgramOfTheSettingsFile) {
    ASSERT_TRUE(server_->start(false));
    auto first = drivlo({"backup"});
    ASSERT_EQ(first.status, 0) << first.output;
    ASSERT_EQ(messagesIn(outbox()), (std::vector<std::string>{"000001.eml", "000002.eml"}));

    const fs::path settings = home_ / "Library/Preferences/drivlo.settings.json";
    auto values = nlohmann::json::parse(wholeText(settings));
    values["kMailTransport"] = server_->sendmail().string();
    std::ofstream(settings) << values.dump(2);
    const auto second = drivlo({"backup"});
    EXPECT_EQ(second.status, 0) << second.output;
    EXPECT_NE(second.output.find("Backup mailed to"), std::string::npos) << second.output;
    // The sign-up's address check, the first backup, then the new one.
    EXPECT_TRUE(messagesIn(outbox()).empty()) << second.output;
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
        {"a refusal for now of 100,000 characters",
         "cat >/dev/null\nprintf 'sendmail: server message: 451 4.3.0 ' >&2\n" + longLine + "exit 75\n",
         "The backup mail could not be sent: sendmail: server message: 451 4.3.0 xxxxxxxxxx"},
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
        const std::string logged = wholeText(log);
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

// The Message-Id of a message file.
std::string messageId(const fs::path& file) {
    auto mail = ParsedMail::read(file);
    return mail ? "<" + mail->messageId + ">" : "";
}

// Each message goes out once: a command that ends while the mail program
// still holds a message (it delivered and is slow to exit) waits for its
// answer instead of ending it, so nothing is sent again at the next start.
TEST_F(MailedBackupTest, AMessageGoesOnceThoughTheCommandEndsWhileTheProgramHoldsIt) {
    ASSERT_TRUE(server_->start(false)) << server_->log();
    ASSERT_NO_FATAL_FAILURE(signUp());
    const std::string first = plant("000001.eml", "pat@example.com", "first");
    const std::string second = plant("000002.eml", "sam@example.com", "second");
    const auto slowToExit =
        program("slow-to-exit", "'" + server_->sendmail().string() + "' \"$@\" || exit $?\nsleep 2\n");
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        const auto ran = drivlo({"open-file", DRIVLO_SAMPLE_BACKUP, "--no"},
                                {{"DRIVLO_MAIL_TRANSPORT", slowToExit.string()}, {"DRIVLO_MAIL_WAIT", "20"}});
        EXPECT_EQ(ran.status, 0) << ran.output;
    }
    const auto delivered = server_->deliveries();
    EXPECT_EQ(delivered, (std::map<std::string, int>{{first, 1}, {second, 1}})) << server_->log();
    EXPECT_TRUE(messagesIn(outbox()).empty());
    EXPECT_TRUE(messagesIn(handedOver()).empty());
    EXPECT_EQ(messagesIn(sent()), (std::vector<std::string>{"000001.eml", "000002.eml"}));
}

// A run killed (kill -9) while the mail program holds a message: the message
// was marked as handed over, so the next start sends it again, and it reaches
// the server a second time only when the kill fell after the program had
// delivered it and before its answer was seen.
TEST_F(MailedBackupTest, AKillDuringAHandOverSendsAgainOnlyWhatTheProgramHadTaken) {
    ASSERT_TRUE(server_->start(false)) << server_->log();
    ASSERT_NO_FATAL_FAILURE(signUp());
    const std::string sendmail = server_->sendmail().string();
    struct Case {
        const char* name;
        std::string script;
        int deliveries;  // of the message the killed run handed over, in the end
    };
    const Case cases[] = {
        {"before the program read it", "kill -9 $PPID\nexit 0\n", 1},
        {"after the program delivered it", "'" + sendmail + "' \"$@\"\nkill -9 $PPID\nexit 0\n", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(outbox());
        fs::remove_all(sent());
        const auto killer = program("killer", c.script);
        const auto killed = drivlo({"backup"}, {{"DRIVLO_MAIL_TRANSPORT", killer.string()}});
        EXPECT_EQ(killed.status, -1) << killed.output;
        const auto marked = messagesIn(handedOver());
        ASSERT_EQ(marked.size(), 1u) << "the message was marked before the program got it";
        const std::string cutOff = messageId(handedOver() / marked[0]);
        const auto before = server_->deliveries();
        const auto next = drivlo({"backup"}, {{"DRIVLO_MAIL_TRANSPORT", sendmail}});
        EXPECT_EQ(next.status, 0) << next.output;
        const auto after = server_->deliveries();
        EXPECT_EQ(after.count(cutOff) ? after.at(cutOff) : 0, c.deliveries) << server_->log();
        for (const auto& [id, times] : after) {
            if (id != cutOff) {
                EXPECT_EQ(times, 1) << id;
            }
        }
        EXPECT_EQ(after.size(), before.size() + (c.deliveries == 1 ? 2 : 1)) << "the new backup went too";
        EXPECT_TRUE(messagesIn(outbox()).empty());
        EXPECT_TRUE(messagesIn(handedOver()).empty());
    }
}

// A message the server refuses for good is set aside, said once with its
// subject and the server's reply, and never tried again; a message refused
// for now stays to be tried again; neither holds back the others.
TEST_F(MailedBackupTest, ARefusedMessageIsSetAsideOnceAndTheOthersGoOn) {
    ASSERT_TRUE(server_->start(false)) << server_->log();
    ASSERT_NO_FATAL_FAILURE(signUp());
    plant("000001.eml", "unknown@example.com", "to nobody");
    plant("000002.eml", "later@example.com", "to a full mailbox");
    const std::string third = plant("000003.eml", "pat@example.com", "to pat");
    const std::map<std::string, std::string> environment{{"DRIVLO_MAIL_TRANSPORT", server_->sendmail().string()}};
    const auto first = drivlo({"backup"}, environment);
    EXPECT_EQ(first.status, 0) << first.output;
    EXPECT_NE(first.output.find("Backup mailed to"), std::string::npos) << first.output;
    const std::string told = "Mail Set Aside";
    EXPECT_EQ(occurrences(first.output, told), 1u) << first.output;
    EXPECT_NE(first.output.find("The mail server refused \"to nobody\" for good"), std::string::npos) << first.output;
    EXPECT_NE(first.output.find("550 5.1.1 User unknown"), std::string::npos) << first.output;
    EXPECT_EQ(messagesIn(refused()), std::vector<std::string>{"000001.eml"});
    EXPECT_EQ(messagesIn(outbox()), std::vector<std::string>{"000002.eml"});
    EXPECT_EQ(server_->deliveries().at(third), 1);
    const std::size_t laterTries = occurrences(server_->refusals(), "later@example.com");

    const auto second = drivlo({"backup"}, environment);
    EXPECT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(occurrences(second.output, told), 0u) << "said once: " << second.output;
    EXPECT_EQ(occurrences(server_->refusals(), "unknown@example.com"), 1u) << "never tried again";
    EXPECT_GT(occurrences(server_->refusals(), "later@example.com"), laterTries) << "tried again at the next start";
    const auto delivered = server_->deliveries();
    EXPECT_EQ(delivered.size(), 3u) << "to pat and the two backups";
    for (const auto& [id, times] : delivered) EXPECT_EQ(times, 1) << id;
}

// A FIFO swapped in under a kept message's name while a round runs (the
// program handed the first message swaps it in for the second) holds
// nothing: each message is opened once, without waiting, and only a regular
// file is handed on.
TEST_F(MailedBackupTest, AFifoSwappedInDuringARoundHoldsNothing) {
    ASSERT_TRUE(server_->start(false)) << server_->log();
    ASSERT_NO_FATAL_FAILURE(signUp());
    const std::string first = plant("000001.eml", "pat@example.com", "first");
    plant("000002.eml", "sam@example.com", "second");
    const fs::path swapped = scratch_ / "swapped";
    const auto swapping = program("swapping", "if [ ! -e '" + swapped.string() + "' ]; then\n  mv '" +
                                                  (outbox() / "000002.eml").string() + "' '" + swapped.string() +
                                                  "'\n  mkfifo '" + (outbox() / "000002.eml").string() + "'\nfi\nexec '" +
                                                  server_->sendmail().string() + "' \"$@\"\n");
    const auto run = drivlo({"backup"}, {{"DRIVLO_MAIL_TRANSPORT", swapping.string()}});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("Backup mailed to"), std::string::npos) << run.output;
    ASSERT_TRUE(fs::exists(swapped));
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(outbox() / "000002.eml"))) << "left where it was";
    const auto delivered = server_->deliveries();
    EXPECT_EQ(delivered.size(), 2u) << "the first and the backup";
    EXPECT_EQ(delivered.count(first), 1u);
    for (const auto& [id, times] : delivered) EXPECT_EQ(times, 1) << id;
}

// "Sent" keeps the newest backup whole: an older sent backup keeps its
// headers and text, and its archive is dropped once a newer one was sent.
TEST_F(MailedBackupTest, SentKeepsOnlyTheNewestBackupWhole) {
    ASSERT_TRUE(server_->start(false)) << server_->log();
    ASSERT_NO_FATAL_FAILURE(signUp());
    const std::map<std::string, std::string> environment{{"DRIVLO_MAIL_TRANSPORT", server_->sendmail().string()}};
    const auto first = drivlo({"backup"}, environment);
    ASSERT_EQ(first.status, 0) << first.output;
    const auto afterOne = messagesIn(sent());
    ASSERT_FALSE(afterOne.empty());
    const fs::path older = sent() / afterOne.back();
    const auto whole = ParsedMail::read(older);
    ASSERT_TRUE(whole && whole->attachments.size() == 1u);
    const auto second = drivlo({"backup"}, environment);
    ASSERT_EQ(second.status, 0) << second.output;
    const auto afterTwo = messagesIn(sent());
    ASSERT_EQ(afterTwo.size(), afterOne.size() + 1);
    const auto trimmed = ParsedMail::read(older);
    ASSERT_TRUE(trimmed);
    EXPECT_EQ(trimmed->subject, whole->subject);
    EXPECT_EQ(trimmed->messageId, whole->messageId);
    EXPECT_EQ(trimmed->to, whole->to);
    EXPECT_EQ(trimmed->body, whole->body);
    // In the archive's place, a line saying what was dropped.
    ASSERT_EQ(trimmed->attachments.size(), 1u);
    EXPECT_EQ(trimmed->attachments[0].mimeType, "text/plain");
    EXPECT_EQ(trimmed->attachments[0].disposition, "");
    const std::string note(trimmed->attachments[0].content.begin(), trimmed->attachments[0].content.end());
    EXPECT_NE(note.find("The attachment \"" + whole->attachments[0].fileName + "\" (application/drivlotrackerbackup) "
                        "was dropped from this copy once a newer one of its type was sent."),
              std::string::npos)
        << note;
    EXPECT_LT(fs::file_size(older), 8192u);
    const auto newest = ParsedMail::read(sent() / afterTwo.back());
    ASSERT_TRUE(newest);
    ASSERT_EQ(newest->attachments.size(), 1u);
    EXPECT_EQ(newest->attachments[0].content,
              *NSFileManager::contentsAtPath((home_ / "Library/Application Support/Drivlo.dlb").string()));
}

// "Sent" replaced by a link: the sent backup is not kept, and the command
// names no file that is not there; the next message takes a new number.
TEST_F(MailedBackupTest, WithSentReplacedByALinkNoMissingFileIsNamedAndNoNumberIsTakenAgain) {
    ASSERT_TRUE(server_->start(false)) << server_->log();
    ASSERT_NO_FATAL_FAILURE(signUp());
    fs::remove_all(sent());
    const fs::path elsewhere = scratch_ / "elsewhere";
    fs::create_directories(elsewhere);
    fs::create_directory_symlink(elsewhere, sent());
    const auto mailed = drivlo({"backup"}, {{"DRIVLO_MAIL_TRANSPORT", server_->sendmail().string()}});
    EXPECT_EQ(mailed.status, 0) << mailed.output;
    EXPECT_NE(mailed.output.find("Backup mailed to " + std::string(kSignedIn) + "; no copy of it was kept"),
              std::string::npos)
        << mailed.output;
    EXPECT_EQ(mailed.output.find(sent().string() + "/"), std::string::npos) << mailed.output;
    EXPECT_TRUE(namesIn(elsewhere).empty()) << "nothing goes through the link";
    EXPECT_EQ(server_->deliveries().size(), 1u);
    const auto kept = drivlo({"backup"});
    EXPECT_EQ(kept.status, 0) << kept.output;
    EXPECT_EQ(messagesIn(outbox()), std::vector<std::string>{"000002.eml"}) << kept.output;
}
}  // namespace
