/*
 * Checks a settings store that keeps typed values in memory and saves them as one JSON file. The
 * file is read at first use, changes reach the disk through synchronize or the destructor, and a
 * store without changes writes nothing. Most tests therefore write through one instance and read
 * through a second one, which can only know what was saved. Entries the store does not understand
 * are kept, whereas a file damaged as a whole counts as empty and is set aside before the next
 * write.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <thread>

#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/SystemLog.h"
#include "tests/support/TestEnvironment.h"

namespace {
class NSUserDefaultsTest : public DrivloTest {
protected:
    // The standard instance uses this same path, which lets tests inspect its file directly.
    std::filesystem::path file() const { return home() / "Library/Preferences/drivlo.settings.json"; }

    // The folder is created first because an ofstream does not create directories. The stream is a
    // temporary, so the text is flushed and the file closed when the statement ends.
    static void writeText(const std::filesystem::path& path, const std::string& text) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string readText(const std::filesystem::path& path) {
        // Binary mode keeps the bytes unchanged, which the exact comparisons with the original
        // text need.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

// Covers zero bytes and sequences that are not valid UTF-8, neither of which a JSON string can
// carry as they are.
Bytes everyByte() {
    Bytes b;
    // The counter is an int because a uint8_t would wrap from 255 to 0 and never reach 256.
    for (int i = 0; i < 256; ++i) b.push_back(static_cast<std::uint8_t>(i));
    return b;
}
}  // namespace

TEST_F(NSUserDefaultsTest, TypedValuesSurviveAReopenAndAreToldApart) {
    // A quarter second is an exact binary fraction, so the date can be compared for equality after
    // the round trip while still showing that fractions are kept.
    const auto date = NSDate::dateWithTimeIntervalSince1970(kStartTime + 0.25);
    const nlohmann::json object = {{"name", "Ann"}, {"trips", {1, 2, 3}}, {"verified", false}};
    {
        NSUserDefaults d(file());
        d.setBool("on", true);
        d.setBool("off", false);
        d.setNumber("miles", 1609.344);
        // JSON has no literal for infinity, so this value needs a form of its own in the file.
        d.setNumber("infinite", std::numeric_limits<double>::infinity());
        d.setInteger("count", 9007199254740993);  // 2^53 + 1: not exact as a double
        d.setString("unit", "km \xC3\xA9t\xC3\xA9");
        d.setString("empty", "");
        d.setDate("installed", date);
        d.setData("archive", everyByte());
        d.setData("nothing", Bytes{});
        d.setObject("profile", object);
        ASSERT_TRUE(d.synchronize());
    }
    // A new instance has nothing in memory, so the values below come from the file.
    NSUserDefaults d(file());
    EXPECT_TRUE(d.boolForKey("on"));
    EXPECT_FALSE(d.boolForKey("off"));
    // A stored false and a missing key both read as false; hasKey tells them apart.
    EXPECT_TRUE(d.hasKey("off"));
    EXPECT_EQ(d.numberForKey("miles"), 1609.344);
    EXPECT_EQ(d.numberForKey("infinite"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(d.integerForKey("count"), 9007199254740993);
    EXPECT_EQ(d.stringForKey("unit"), "km \xC3\xA9t\xC3\xA9");
    EXPECT_EQ(d.stringForKey("empty"), "");
    EXPECT_EQ(d.dateForKey("installed"), date);
    EXPECT_EQ(d.dataForKey("archive"), everyByte());
    // Empty data is a stored value and differs from the nullopt a missing key gives.
    EXPECT_EQ(d.dataForKey("nothing"), Bytes{});
    EXPECT_EQ(d.objectForKey("profile"), object);

    // Each kind reads only as itself.
    EXPECT_FALSE(d.stringForKey("miles"));
    EXPECT_FALSE(d.numberForKey("installed"));
    EXPECT_FALSE(d.dateForKey("miles"));
    EXPECT_FALSE(d.dataForKey("unit"));
    EXPECT_FALSE(d.objectForKey("unit"));
    EXPECT_FALSE(d.stringForKey("on"));
    EXPECT_FALSE(d.boolForKey("unit"));
}

TEST_F(NSUserDefaultsTest, MissingKeysReadAsNothingFalseAndZero) {
    NSUserDefaults d(file());
    EXPECT_FALSE(d.hasKey("k"));
    EXPECT_FALSE(d.boolForKey("k"));
    // Bool and integer getters answer with a plain default, while the other getters return an
    // optional that is empty for a missing key.
    EXPECT_EQ(d.integerForKey("k"), 0);
    EXPECT_FALSE(d.stringForKey("k"));
    EXPECT_FALSE(d.numberForKey("k"));
    EXPECT_FALSE(d.dateForKey("k"));
    EXPECT_FALSE(d.dataForKey("k"));
    EXPECT_FALSE(d.objectForKey("k"));

    d.setString("k", "v");
    d.removeObjectForKey("k");
    ASSERT_TRUE(d.synchronize());
    EXPECT_FALSE(NSUserDefaults(file()).hasKey("k"));
}

TEST_F(NSUserDefaultsTest, NumbersReadAsBoolsAndIntegersLikeThePlatform) {
    NSUserDefaults d(file());
    d.setNumber("two", 2.9);
    d.setNumber("zero", 0);
    d.setBool("yes", true);
    EXPECT_TRUE(d.boolForKey("two"));
    EXPECT_FALSE(d.boolForKey("zero"));
    // The fraction is cut off, not rounded: 2.9 gives 2.
    EXPECT_EQ(d.integerForKey("two"), 2);
    EXPECT_EQ(d.integerForKey("yes"), 1);
    d.setNumber("nan", std::nan(""));
    // The fallback of 0 is not NaN, so a lost entry fails this check as well.
    EXPECT_TRUE(std::isnan(d.numberForKey("nan").value_or(0)));
    // Converting NaN to an integer is undefined in C++, so the store has to answer 0 without a
    // plain cast.
    EXPECT_EQ(d.integerForKey("nan"), 0);
}

TEST_F(NSUserDefaultsTest, WritesTypedJsonAtomicallyLeavingNoTemporaryFile) {
    NSUserDefaults d(file());
    d.setBool("kAutoDetect", true);
    d.setDate("kAppInstallDate", NSDate::dateWithTimeIntervalSince1970(kStartTime));
    ASSERT_TRUE(d.synchronize());
    // The second save has to replace an existing file, where the first one created it.
    d.setString("kCurrency", "EUR");
    ASSERT_TRUE(d.synchronize());

    EXPECT_EQ(NSFileManager::contentsOfDirectoryAtPath(file().parent_path().string()),
              std::vector<std::string>{"drivlo.settings.json"});
    auto json = nlohmann::json::parse(readText(file()));
    EXPECT_EQ(json["kAutoDetect"], (nlohmann::json{{"type", "bool"}, {"value", true}}));
    EXPECT_EQ(json["kAppInstallDate"], (nlohmann::json{{"type", "date"}, {"value", kStartTime}}));
    EXPECT_EQ(json["kCurrency"], (nlohmann::json{{"type", "string"}, {"value", "EUR"}}));
}

TEST_F(NSUserDefaultsTest, FileIsReadAtFirstUseNotAtCreation) {
    NSUserDefaults d(file());
    // Written after the store was constructed, so the value is seen only if loading waits for the
    // first read.
    writeText(file(), R"({"kCurrency": {"type": "string", "value": "GBP"}})");
    EXPECT_EQ(d.stringForKey("kCurrency"), "GBP");
}

TEST_F(NSUserDefaultsTest, DestructorWritesPendingChanges) {
    { NSUserDefaults(file()).setBool("kCanShowReviewPrompt", true); }
    EXPECT_TRUE(NSUserDefaults(file()).boolForKey("kCanShowReviewPrompt"));
}

TEST_F(NSUserDefaultsTest, OpeningAndReadingNeverRewritesTheFile) {
    const std::string original = R"({"a": {"type": "bool", "value": true}, "b": 5})";
    writeText(file(), original);
    {
        NSUserDefaults d(file());
        EXPECT_TRUE(d.boolForKey("a"));
        EXPECT_TRUE(d.synchronize());  // nothing changed, nothing written
    }
    // Compared after the scope has closed, so a write by the destructor would show up too.
    EXPECT_EQ(readText(file()), original);
}

TEST_F(NSUserDefaultsTest, EntriesOfUnknownShapeReadAsMissingButAreKept) {
    writeText(file(), R"({"legacy": 5, "odd": {"type": "colour", "value": "red"}})");
    NSUserDefaults d(file());
    // hasKey reports that the entry exists, even though no typed getter can read it.
    EXPECT_TRUE(d.hasKey("legacy"));
    EXPECT_FALSE(d.numberForKey("legacy"));
    d.setBool("new", true);
    ASSERT_TRUE(d.synchronize());
    auto json = nlohmann::json::parse(readText(file()));
    // Saving the new key must carry the unreadable entries along, or data in an unfamiliar form
    // would be lost at the first write.
    EXPECT_EQ(json["legacy"], 5);
    EXPECT_EQ(json["odd"]["type"], "colour");
}

// A string written by hand as a plain value reads as written; other plain
// values stay unread.
TEST_F(NSUserDefaultsTest, APlainStringWrittenByHandReadsAsAString) {
    writeText(file(), R"({"kMailTransport": "sendmail", "legacy": 5})");
    NSUserDefaults d(file());
    EXPECT_EQ(d.stringForKey("kMailTransport"), "sendmail");
    EXPECT_EQ(d.stringForKey("legacy"), std::nullopt);
    EXPECT_FALSE(d.boolForKey("kMailTransport"));
}

TEST_F(NSUserDefaultsTest, ObjectEntriesMayNestAFewLevels) {
    const std::string kept =
        R"({"profile": {"type": "object", "value": {"name": "Pat", "cars": [{"plate": ["AB", 1]}]}}, "old": "x"})";
    writeText(file(), kept);
    NSUserDefaults d(file());
    // If the object were missing, the null fallback would turn into empty containers under these
    // subscripts and end as null, so the check fails without throwing.
    EXPECT_EQ(d.objectForKey("profile").value_or(nullptr)["cars"][0]["plate"][0], "AB");
    d.setBool("new", true);
    ASSERT_TRUE(d.synchronize());
    // A backup would mean the file had been judged damaged; this much nesting inside an object
    // value is accepted.
    EXPECT_FALSE(std::filesystem::exists(file().string() + ".corrupt"));
}

TEST_F(NSUserDefaultsTest, CorruptFileCountsAsEmptyAndIsKeptBeforeTheNextWrite) {
    // The nested brackets are balanced and form valid JSON, so a syntax check alone would not
    // reject this file.
    const std::string deep = R"({"kCurrency": {"type": "object", "value": )" + std::string(100000, '[') +
                             std::string(100000, ']') + "}}";
    // The value alone is as long as the size limit, and the text around it takes the file past it.
    const std::string large = R"({"kCurrency": {"type": "string", "value": ")" +
                              std::string(NSUserDefaults::kLargestFile, 'x') + "\"}}";
    // One bad entry condemns the whole file: the row with a valid EUR beside an array must still
    // read as empty. The string with a zero byte needs its explicit length of 3, or it would end
    // at that byte.
    const std::vector<std::string> damaged = {
        "{\"kCurrency\": {\"type\": \"str", "[1, 2, 3]", "", std::string("\xFF\x00\x01", 3),
        // Not flat typed values: too deep, too large, or of the wrong shape.
        deep, large,
        R"({"kCurrency": {"type": "string", "value": "EUR"}, "a": [1, 2]})",
        R"({"a": {"b": {"c": 1}}})",
        R"({"a": {"type": "string", "value": ["EUR"]}})",
        R"({"a": {"type": 5, "value": 1}})",
        R"({"a": {"type": "bool", "value": true, "more": 1}})",
    };
    for (const auto& bad : damaged) {
        // Cutting to 80 characters keeps the trace readable for the huge inputs, and PrintToString
        // escapes unprintable bytes.
        SCOPED_TRACE(testing::PrintToString(bad.substr(0, 80)));
        // Clears the backup of the previous round, so the checks below speak only about this one.
        std::filesystem::remove(file().string() + ".corrupt");
        writeText(file(), bad);
        // Capture begins before the first read because that read logs the damage.
        SystemLog::startCapture();
        {
            NSUserDefaults d(file());
            EXPECT_FALSE(d.stringForKey("kCurrency"));
            auto lines = SystemLog::captured();
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find("drivlo.settings.json.corrupt"), std::string::npos) << lines[0];
            // Reading alone leaves the damaged file as it was.
            EXPECT_EQ(readText(file()), bad);
            EXPECT_FALSE(std::filesystem::exists(file().string() + ".corrupt"));

            // The first change after a damaged load: saving it moves the old bytes to the .corrupt
            // file and starts a fresh one.
            d.setString("kCurrency", "EUR");
            ASSERT_TRUE(d.synchronize());
        }
        SystemLog::stopCapture();
        EXPECT_EQ(readText(file().string() + ".corrupt"), bad);
        EXPECT_EQ(NSUserDefaults(file()).stringForKey("kCurrency"), "EUR");
    }
}

TEST_F(NSUserDefaultsTest, FailedWriteAnswersFalseAndKeepsValuesInMemory) {
    // A file where the folder should be makes the write fail, even for root.
    const auto blocked = home() / "blocked";
    writeText(blocked, "not a folder");
    SystemLog::startCapture();
    // The parent of this path is a regular file, so the folder for the settings can be neither
    // found nor created.
    NSUserDefaults d(blocked / "drivlo.settings.json");
    d.setString("kCurrency", "EUR");
    EXPECT_FALSE(d.synchronize());
    EXPECT_EQ(d.stringForKey("kCurrency"), "EUR");
    EXPECT_FALSE(SystemLog::captured().empty());
    SystemLog::stopCapture();
}

TEST_F(NSUserDefaultsTest, StandardInstanceLivesInTheContainerUntilReset) {
    auto& d = NSUserDefaults::standardUserDefaults();
    EXPECT_EQ(&d, &NSUserDefaults::standardUserDefaults());
    d.setString("kGUID", "abc");
    ASSERT_TRUE(d.synchronize());
    EXPECT_EQ(NSUserDefaults(file()).stringForKey("kGUID"), "abc");

    // Nothing is pending after the save above, so the reset has no change to write over this text.
    // The next access must load it from disk instead of answering with the old value.
    writeText(file(), R"({"kGUID": {"type": "string", "value": "restored"}})");
    NSUserDefaults::resetStandardUserDefaults();
    EXPECT_EQ(NSUserDefaults::standardUserDefaults().stringForKey("kGUID"), "restored");
}

TEST_F(NSUserDefaultsTest, ConcurrentReadersAndWritersLoseNothing) {
    NSUserDefaults d(file());
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&d, t] {
            for (int i = 0; i < 200; ++i) {
                // The thread number is part of the key, so no two threads write the same entry and
                // each must read back its own value at once.
                const std::string key = "k" + std::to_string(t) + "-" + std::to_string(i);
                d.setInteger(key, i);
                EXPECT_EQ(d.integerForKey(key), i);
                // Each thread saves at 0, 50, 100 and 150, while the others may be in the middle
                // of writing.
                if (i % 50 == 0) d.synchronize();
            }
        });
    for (auto& th : threads) th.join();
    // Picks up the values set after the last save inside the threads; all 800 must then be in the
    // file.
    ASSERT_TRUE(d.synchronize());
    NSUserDefaults reopened(file());
    for (int t = 0; t < 4; ++t)
        for (int i = 0; i < 200; ++i)
            ASSERT_EQ(reopened.integerForKey("k" + std::to_string(t) + "-" + std::to_string(i)), i);
}
