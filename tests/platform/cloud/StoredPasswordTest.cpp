/*
 * Checks how passwords are hashed, how stored forms are read back and how an older form is brought
 * up to date. The current form is scheme, rounds, salt and hash, joined by $; the older one has no
 * rounds and stands for 100,000. The last test runs the whole path: an old account file, a failed
 * and a good sign-in, then a second backend reading what the first one saved.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "platform/cloud/CloudCrypto.h"
#include "platform/cloud/FIRAuthErrors.h"
#include "platform/cloud/JsonFile.h"
#include "platform/cloud/LocalAuthBackend.h"
#include "platform/foundation/RunLoop.h"
#include "tests/support/TestEnvironment.h"

namespace {
using ::testing::StartsWith;

// Hashes worked out apart from the code under test (Python's hashlib).
const char* const kSalt = "00112233445566778899aabbccddeeff";
// Both hashes belong to the password "secret1" with kSalt; only the rounds differ.
const char* const kOlderHash = "0be47b9417221dd495730e12d01486446bf6c25bc4ec57b83b869fb5974fe4c2";  // 100,000 rounds
const char* const kTodaysHash = "6122bafa3cf83dd3eb264b3dd59c49b2c80176f6125ffe33323bc86b0aa53bbc";  // 600,000 rounds

class StoredPasswordTest : public DrivloTest {
protected:
    // Signs in with the embedded service and lets it answer; the error code, 0 for a session.
    static long signIn(LocalAuthBackend& backend, const std::string& email, const std::string& password) {
        // Remains -1 if no answer comes, which is neither success nor the wrong-password code.
        long code = -1;
        backend.signInWithPassword(email, password, [&](std::optional<FIRAuthSession> session, std::shared_ptr<NSError> error) {
            code = session ? 0 : error->code();
        });
        RunLoop::main().runUntilIdle();
        return code;
    }
    // Reads the file itself, not the backend's memory, so it shows what was really saved. An empty
    // string means the file was unusable or had no password.
    static std::string storedPassword(const std::filesystem::path& file) {
        auto accounts = JsonFile::read(file, 1u << 20, "reading nothing");
        return accounts ? (*accounts)["u1"].value("password", "") : "";
    }
};

TEST_F(StoredPasswordTest, APasswordIsHashedWithTodaysRoundsKeptBesideTheHash) {
    // The constant may grow, but the prefix checks here and in the sign-in test spell out 600000
    // and have to change with it. The known hash carries its own count and goes on matching.
    ASSERT_GE(CloudCrypto::kPasswordIterations, 600000);
    const std::string stored = CloudCrypto::hashPassword("secret1");
    EXPECT_THAT(stored, StartsWith("pbkdf2-sha256$600000$"));
    EXPECT_EQ(CloudCrypto::passwordIterations(stored), 600000);
    const std::string known = std::string("pbkdf2-sha256$600000$") + kSalt + "$" + kTodaysHash;
    EXPECT_TRUE(CloudCrypto::passwordMatches("secret1", known)) << "the standard PBKDF2-HMAC-SHA256";

    // The round trip, on few rounds.
    const std::string quick = CloudCrypto::hashPassword("secret1", 1000);
    EXPECT_THAT(quick, StartsWith("pbkdf2-sha256$1000$"));
    EXPECT_TRUE(CloudCrypto::passwordMatches("secret1", quick));
    EXPECT_FALSE(CloudCrypto::passwordMatches("secret2", quick));
    // The same password and rounds must still give a different text, so equal passwords cannot be
    // spotted in the file.
    EXPECT_NE(CloudCrypto::hashPassword("secret1", 1000), quick) << "each hash has a salt of its own";
}

TEST_F(StoredPasswordTest, AStoredFormThatCannotBeReadMatchesNothing) {
    const std::string hash = kOlderHash;
    const std::string salt = kSalt;
    // Salt and hash are a real pair for 100,000 rounds, so a lenient reader that took "100000x" as
    // 100000, or ignored the sha1 name, would wrongly match. 2000000000 still fits a 32-bit int:
    // it is refused for its size, not for overflowing.
    for (const std::string& stored : {std::string(), std::string("pbkdf2$") + salt, "pbkdf2$" + salt + "$" + hash + "$x",
                                      "pbkdf2-sha256$abc$" + salt + "$" + hash, "pbkdf2-sha256$0$" + salt + "$" + hash,
                                      "pbkdf2-sha256$-100000$" + salt + "$" + hash,
                                      "pbkdf2-sha256$100000x$" + salt + "$" + hash,
                                      "pbkdf2-sha256$2000000000$" + salt + "$" + hash, "sha1$100000$" + salt + "$" + hash}) {
        EXPECT_FALSE(CloudCrypto::passwordMatches("secret1", stored)) << stored;
        // Zero is the answer for an unreadable form, so it can never be a valid count.
        EXPECT_EQ(CloudCrypto::passwordIterations(stored), 0) << stored;
    }
}

TEST_F(StoredPasswordTest, AnOlderHashOpensTheAccountAndIsReplacedAtTheNextSignIn) {
    // An account as the first release stored it: 100,000 rounds, no count.
    const auto file = LocalAuthBackend::defaultFile();
    const std::string older = std::string("pbkdf2$") + kSalt + "$" + kOlderHash;
    ASSERT_TRUE(JsonFile::write(
        file, {{"u1", {{"email", "pat@example.com"}, {"password", older}, {"emailVerified", false}}}}, true));
    // The backend loads its accounts when built, so the old file has to be written first.
    LocalAuthBackend backend(file);

    EXPECT_EQ(signIn(backend, "pat@example.com", "wrong-1"), FIRAuthErrorCodeWrongPassword);
    // A new hash can be made only from a password that has just been proved right.
    EXPECT_EQ(storedPassword(file), older) << "a failed sign-in changes nothing";

    EXPECT_EQ(signIn(backend, "pat@example.com", "secret1"), 0);
    EXPECT_THAT(storedPassword(file), StartsWith("pbkdf2-sha256$600000$"));

    // A second backend starts from the file, so this sign-in relies on the saved hash.
    LocalAuthBackend restarted(file);
    EXPECT_EQ(signIn(restarted, "pat@example.com", "secret1"), 0) << "the new hash opens the account";
}
}  // namespace
