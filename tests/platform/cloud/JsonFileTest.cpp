/*
 * Checks what happens when the files behind the embedded services cannot be used, first for
 * JsonFile itself, then for the stored session and the local accounts. In each case the caller
 * goes on as if nothing were stored, one log line says so, and an unusable regular file is moved
 * to the same name with .corrupt added. Each test writes a bad file, starts the reader while the
 * log is captured, then looks at the log and the folder.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/cloud/FIRAuth.h"
#include "platform/cloud/FIRAuthErrors.h"
#include "platform/cloud/JsonFile.h"
#include "platform/cloud/LocalAuthBackend.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemLog.h"
#include "platform/foundation/UserNotice.h"
#include "tests/support/TestEnvironment.h"

namespace fs = std::filesystem;

namespace {
// Returns the whole file as it stands, or an empty string if it cannot be opened.
std::string readFile(const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The embedded services' files: one that cannot be used is never fatal, never
// waited on, said in one line with what the application does instead, and a
// regular one is kept beside rather than overwritten by the next write.
TEST_F(DrivloTest, AStoreFileThatCannotBeUsedIsSaidOnceAndKeptBeside) {
    // why is the exact reason in the log line; keptBeside is true only for regular files, as a
    // folder or a FIFO is left where it is.
    struct Case {
        const char* name;
        const char* why;
        bool keptBeside;
    };
    const Case cases[] = {
        {"folder", "it is a folder", false},
        {"fifo", "it is a FIFO", false},
        {"large", "it is larger than 64 bytes (kept as large.json.corrupt)", true},
        {"broken", "it is not a JSON object (kept as broken.json.corrupt)", true},
        {"list", "it is not a JSON object (kept as list.json.corrupt)", true},
    };
    const auto dir = home() / "stores";
    fs::create_directories(dir / "folder.json");
    // Opening a FIFO to read normally blocks until someone writes to it, so a reader that did not
    // look at the file type first would hang this test.
    ASSERT_EQ(::mkfifo((dir / "fifo.json").c_str(), 0600), 0);
    // This is valid JSON of 109 bytes, so only the limit of 64 can turn it down.
    std::ofstream(dir / "large.json") << R"({"a": ")" << std::string(100, 'x') << R"("})";
    std::ofstream(dir / "broken.json") << R"({"a": )";
    // Well-formed JSON is not enough: the top level has to be an object.
    std::ofstream(dir / "list.json") << "[1, 2]";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = dir / (std::string(c.name) + ".json");
        SystemLog::startCapture();
        // The last argument is the caller's own wording and ends the log line, so the reader
        // learns what the application does instead.
        EXPECT_EQ(JsonFile::read(file, 64, "starting afresh"), std::nullopt);
        SystemLog::stopCapture();
        EXPECT_EQ(SystemLog::captured(),
                  std::vector<std::string>{"Ignored " + file.string() + ": " + c.why + "; starting afresh."});
        EXPECT_EQ(fs::exists(file.string() + ".corrupt"), c.keptBeside);
    }
    std::ofstream(dir / "good.json") << R"({"a": 1})";
    // At 8 bytes this is under the limit and comes back parsed. The missing file below gives the
    // same empty result as an unusable one.
    EXPECT_EQ(JsonFile::read(dir / "good.json", 64, "starting afresh"), nlohmann::json({{"a", 1}}));
    EXPECT_EQ(JsonFile::read(dir / "missing.json", 64, "starting afresh"), std::nullopt);
}

// A session that cannot be read signs the user out, says so once and is set
// aside; the accounts themselves are untouched.
TEST_F(DrivloTest, ASessionThatCannotBeReadSignsOutOnce) {
    const std::string sessions[] = {
        "{\"uid\": ",                                     // cut off
        R"({"uid": 7, "email": "a@b.example"})",          // wrong types
        R"({"uid": "u1", "email": ["a@b.example"], "displayName": "", "emailVerified": true,
            "idToken": "", "refreshToken": "", "expiresAt": 0})",
    };
    // The first text is not JSON at all, while the other two parse and fail only on the types of
    // their fields, so both kinds of check are covered.
    for (const auto& session : sessions) {
        SCOPED_TRACE(session);
        fs::create_directories(FIRAuth::sessionFile().parent_path());
        std::ofstream(FIRAuth::sessionFile()) << session;
        SystemLog::startCapture();
        // Resetting drops the signed-in state, so the next auth() has to go back to the stored
        // session.
        FIRAuth::resetAuth();
        EXPECT_EQ(FIRAuth::auth().currentUser(), nullptr);
        // The second start finds the bad file already moved away, which is why the two starts
        // together log a single line.
        FIRAuth::resetAuth();
        EXPECT_EQ(FIRAuth::auth().currentUser(), nullptr);
        SystemLog::stopCapture();
        EXPECT_THAT(SystemLog::captured(), ::testing::ElementsAre(::testing::HasSubstr("; signed out.")));
        EXPECT_FALSE(fs::exists(FIRAuth::sessionFile()));
        EXPECT_TRUE(fs::exists(FIRAuth::sessionFile().string() + ".corrupt"));
    }
}
// Accounts of the wrong types (a hand edit, another program's file) never
// stop a sign-in or a sign-up: the file is set aside with one line, and the
// service starts with no local accounts.
TEST_F(DrivloTest, AccountsOfTheWrongTypesAreSetAside) {
    // Each text is a valid JSON object, so the plain file check lets it through and the check of
    // the account's fields has to catch it, down to the digest and expiry inside an action code.
    const char* const accounts[] = {
        R"({"u1": 7})",
        R"({"u1": {"email": 7, "password": "x"}})",
        R"({"u1": {"email": "pat@example.com", "password": ["x"]}})",
        R"({"u1": {"email": "pat@example.com", "password": "x", "emailVerified": "yes"}})",
        R"({"u1": {"email": "pat@example.com", "password": "x", "disabled": 1}})",
        R"({"u1": {"email": "pat@example.com", "displayName": {}, "provider": "google.com:1"}})",
        R"({"u1": {"email": "pat@example.com", "actionCodes": []}})",
        R"({"u1": {"email": "pat@example.com", "actionCodes": {"resetPassword": "abc"}}})",
        R"({"u1": {"email": "pat@example.com", "actionCodes": {"verifyEmail": {"digest": 1, "expiresAt": 0}}}})",
        R"({"u1": {"email": "pat@example.com", "actionCodes": {"verifyEmail": {"digest": "", "expiresAt": "0"}}}})",
    };
    const auto file = LocalAuthBackend::defaultFile();
    for (const auto* stored : accounts) {
        SCOPED_TRACE(stored);
        fs::create_directories(file.parent_path());
        // Removes the copy set aside in the previous round, so that the comparison below can only
        // see this round's file.
        fs::remove(file.string() + ".corrupt");
        std::ofstream(file) << stored;
        SystemLog::startCapture();
        // The accounts are read in the constructor, so the capture needs to cover only this line.
        LocalAuthBackend backend(file, 1000);
        SystemLog::stopCapture();
        EXPECT_THAT(SystemLog::captured(),
                    ::testing::ElementsAre(::testing::AllOf(::testing::HasSubstr(" holds an account "),
                                                            ::testing::EndsWith("; starting with no local accounts."))));
        // The copy must hold the original text unchanged, so that a hand edit can still be
        // repaired.
        EXPECT_EQ(readFile(file.string() + ".corrupt"), stored);

        // Starting at -1 tells a callback that never ran from a session, which gives 0.
        long signedIn = -1, signedUp = -1;
        backend.signInWithPassword("pat@example.com", "secret1", [&](auto session, auto error) {
            signedIn = session ? 0 : error->code();
        });
        // Asked after the sign-in on purpose: once this account exists, the same address and
        // password would no longer give "user not found".
        backend.signUp("pat@example.com", "secret1", [&](auto session, auto error) {
            signedUp = session ? 0 : error->code();
        });
        RunLoop::main().runUntilIdle();
        // Most of the files name this very address, so finding no user shows that nothing of a
        // rejected file was loaded.
        EXPECT_EQ(signedIn, FIRAuthErrorCodeUserNotFound);
        EXPECT_EQ(signedUp, 0);
    }
}
}  // namespace
