#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/foundation/Container.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/SystemLog.h"
#include "platform/foundation/UserNotice.h"
#include "store/backup/BackupProcess.h"
#include "store/backup/RestoreController.h"
#include "store/backup/RestoreProcess.h"
#include "tests/store/backup/BackupFixture.h"

namespace fs = std::filesystem;

namespace {
using Names = std::vector<std::string>;

std::string textOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// The working folder of the process, put back when the case ends.
struct WorkingFolder {
    fs::path before = fs::current_path();
    ~WorkingFolder() { fs::current_path(before); }
};

// The store's files (and the holding folder's) kept aside, to put back by hand.
class SavedStoreFiles {
public:
    SavedStoreFiles() {
        fs::create_directories(kept_);
        for (const auto& entry : fs::directory_iterator(folder()))
            if (entry.path().filename().string().rfind("Dorod.sqlite", 0) == 0)
                fs::copy_file(entry.path(), kept_ / entry.path().filename());
    }
    ~SavedStoreFiles() { fs::remove_all(kept_); }
    void putBack() const {
        for (const auto& entry : fs::directory_iterator(folder()))
            if (entry.path().filename().string().rfind("Dorod.sqlite", 0) == 0) fs::remove(entry.path());
        fs::remove_all(folder() / "Unzipped");
        for (const auto& entry : fs::directory_iterator(kept_))
            fs::copy_file(entry.path(), folder() / entry.path().filename());
    }

private:
    static fs::path folder() { return Container::applicationSupportDirectory(); }
    fs::path kept_ = folder().parent_path() / "kept-store-files";
};

// A journal of relative paths, "drivlo-moves 2" and a line for each place, as
// this build writes it: each move naming the live store's file (its device,
// inode, size and time). Whole paths stay as they are.
std::string namingTheLiveStore(const std::string& journal) {
    const std::string earlier = "drivlo-moves 2\n";
    if (journal.rfind(earlier, 0) != 0) return journal;
    struct stat store {};
    EXPECT_EQ(::lstat((Container::applicationSupportDirectory() / "Dorod.sqlite").c_str(), &store), 0);
    char file[128];
    std::snprintf(file, sizeof file, "%llu %llu %llu %lld.%09ld", static_cast<unsigned long long>(store.st_dev),
                  static_cast<unsigned long long>(store.st_ino), static_cast<unsigned long long>(store.st_size),
                  static_cast<long long>(store.st_mtim.tv_sec), store.st_mtim.tv_nsec);
    std::istringstream lines(journal.substr(earlier.size()));
    std::string text = "drivlo-moves 3\n", from, to;
    while (std::getline(lines, from) && std::getline(lines, to)) text += from + "\n" + to + "\n" + file + "\n";
    return text;
}

// The process dying: nothing after it runs, no rollback, no commit.
struct Killed {};

// A restore or undo killed after its n-th file move (or, past the last move,
// once the store was opened on the swapped files, before that counts).
class KilledRestoreProcess : public RestoreProcess {
public:
    explicit KilledRestoreProcess(int killAfter) : killAfter_(killAfter) {}
    bool killed = false;

    bool renameFileFrom(const std::string& from, const std::string& to) override {
        if (moves_++ == killAfter_) kill();
        return RestoreProcess::renameFileFrom(from, to);
    }

protected:
    bool reopenStore() override {
        const bool opened = RestoreProcess::reopenStore();
        if (moves_ == killAfter_) kill();
        return opened;
    }

private:
    [[noreturn]] void kill() {
        killed = true;
        throw Killed{};
    }
    int killAfter_;
    int moves_ = 0;
};

// A live store of trips "C…" with the undo files of trips "B…", and a backup
// of trips "A…" to restore.
class RestoreKilledTest : public BackupTest {
protected:
    void SetUp() override {
        BackupTest::SetUp();
        addTrips("C", 1);
        BackupProcess().generateBackup();
        archiveC_ = keepArchiveAs("C.dlb");
        removeAllTrips();
        addTrips("A", 2);
        BackupProcess().generateBackup();
        archiveA_ = keepArchiveAs("A.dlb");
        removeAllTrips();
        addTrips("B", 1);
        ASSERT_EQ(RestoreController().restore(archiveC_)->code_, RestoreErrorCode::AOk);
        ASSERT_EQ(tripNames(), Names{"C1"});
    }

    struct Files {
        Bytes live;
        Bytes original;
        bool operator==(const Files&) const = default;
    };
    static Files files() { return {bytesOf(live("Dorod.sqlite")), bytesOf(live("Dorod.sqlite.org"))}; }

    // Runs the restore (or undo) killed after `n` moves; what the kill left
    // open is gone with the process. True when the kill came before the end.
    bool killSwap(int n, bool undo) {
        KilledRestoreProcess process(n);
        try {
            if (undo)
                process.undoRestore();
            else if (process.unzipFileFor(archiveA_))
                process.restore();
        } catch (const Killed&) {
        }
        delegate().closeStore();
        return process.killed;
    }

    // Runs the restore (or undo) killed after `n` moves, then starts again as
    // the application does; true when the kill came before the end.
    bool killAndRestart(int n, bool undo) {
        const bool killed = killSwap(n, undo);
        SystemLog::startCapture();
        RestoreProcess().putBackInterruptedSwap();
        SystemLog::stopCapture();
        EXPECT_TRUE(delegate().reopenStore());
        return killed;
    }

    // Where a swap keeps what it replaces, and its journal of moves.
    static fs::path holding() { return supportDir() / "Unzipped" / "Replaced"; }
    static fs::path journal() { return holding() / "moves.journal"; }

    // Kills a restore of trips "A…" after `n` moves; true when the kill came before the end.
    bool killRestore(int n) { return killSwap(n, false); }
    // The next start: the swap cut off is put back, then the store opens.
    std::vector<std::string> restart() {
        SystemLog::startCapture();
        RestoreProcess().putBackInterruptedSwap();
        SystemLog::stopCapture();
        EXPECT_TRUE(delegate().reopenStore());
        return SystemLog::captured();
    }

    std::string archiveA_;
    std::string archiveC_;
};

TEST_F(RestoreKilledTest, ARestoreOrUndoKilledAtAnyStepLeavesTheStoreItWasBefore) {
    struct Case {
        bool undo;
        Names whenDone;  // the trips once no kill came
        int fewestMoves;
    };
    for (const auto& c : {Case{true, {"B1"}, 2}, Case{false, {"A1", "A2"}, 3}}) {
        SCOPED_TRACE(c.undo ? "undo" : "restore");
        for (int n = 0;; ++n) {
            SCOPED_TRACE("killed after move " + std::to_string(n));
            ASSERT_LT(n, 20);
            delegate().closeStore();
            const auto before = files();
            ASSERT_TRUE(delegate().reopenStore());
            if (!killAndRestart(n, c.undo)) {
                EXPECT_EQ(tripNames(), c.whenDone) << "not killed: it went through";
                EXPECT_GE(n, c.fewestMoves);
                break;
            }
            EXPECT_EQ(tripNames(), Names{"C1"}) << "never an empty store";
            EXPECT_THAT(SystemLog::captured(), ::testing::Contains("A restore was cut off before it finished: "
                                                                   "the store is as it was before it."));
            delegate().closeStore();
            EXPECT_EQ(files(), before) << "the store and the earlier undo, as they were";
            ASSERT_TRUE(delegate().reopenStore());
        }
        // Back to trips "C…" with "B…" kept for the undo, for the next case.
        ASSERT_EQ(RestoreController().restore(archiveC_)->code_, RestoreErrorCode::AOk);
        ASSERT_EQ(tripNames(), Names{"C1"});
    }
}

TEST_F(RestoreKilledTest, AStartWithNoSwapCutOffChangesNothing) {
    delegate().closeStore();
    const auto before = files();
    SystemLog::startCapture();
    EXPECT_FALSE(RestoreProcess().putBackInterruptedSwap());
    SystemLog::stopCapture();
    EXPECT_TRUE(SystemLog::captured().empty());
    EXPECT_EQ(files(), before);
    ASSERT_TRUE(delegate().reopenStore());
}

// The container as the process reaches it: by a path relative to its working
// folder, by its whole path, or through a link to it.
TEST_F(RestoreKilledTest, ARestoreCutOffIsPutBackWhicheverPathReachesTheContainerAtTheNextStart) {
    enum class Path { Relative, Whole, Link };
    const fs::path link = home().string() + "-link";
    fs::create_directory_symlink(home(), link);
    WorkingFolder workingFolder;
    // Each start may be in another working folder.
    auto reachThrough = [&](Path path, const fs::path& workingIn) {
        fs::current_path(workingIn);
        const fs::path container = path == Path::Relative ? home().lexically_relative(workingIn)
                                   : path == Path::Link   ? link
                                                          : home();
        setenv("DRIVLO_HOME", container.c_str(), 1);
    };
    struct Case {
        const char* name;
        Path cutOff, resumed;
    };
    const Case cases[] = {
        {"relative, then whole", Path::Relative, Path::Whole},
        {"whole, then relative", Path::Whole, Path::Relative},
        {"through a link, then whole", Path::Link, Path::Whole},
        {"relative, then through a link", Path::Relative, Path::Link},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool killed = true;
        for (int n = 0; killed; ++n) {
            SCOPED_TRACE("killed after move " + std::to_string(n));
            ASSERT_LT(n, 20);
            delegate().closeStore();
            reachThrough(c.cutOff, home().parent_path());
            ASSERT_TRUE(delegate().reopenStore());
            killed = killRestore(n);
            reachThrough(c.resumed, "/");
            const auto said = restart();
            if (!killed) break;
            EXPECT_EQ(tripNames(), Names{"C1"}) << "never an empty store";
            EXPECT_THAT(said, ::testing::Contains("A restore was cut off before it finished: "
                                                  "the store is as it was before it."));
        }
        EXPECT_EQ(tripNames(), (Names{"A1", "A2"}));
        ASSERT_EQ(RestoreController().restore(archiveC_)->code_, RestoreErrorCode::AOk);
    }
    delegate().closeStore();
    setenv("DRIVLO_HOME", home().c_str(), 1);
    fs::remove(link);
}

// A journal left by an earlier build names no file it moved (whole paths,
// or relative ones without them): what is in those places now cannot be told
// from what it moved, so it is set aside and nothing moves.
TEST_F(RestoreKilledTest, AnEarlierBuildsJournalThatNamesNoFilesMovesNothing) {
    // Killed with the live store moved aside and the restored one not yet in.
    int n = 0;
    for (; n < 20; ++n) {
        ASSERT_TRUE(killRestore(n));
        if (!fs::exists(live("Dorod.sqlite")) && fs::exists(live("Dorod.sqlite.org"))) break;
        restart();
    }
    ASSERT_LT(n, 20);
    std::istringstream lines(textOf(journal()));
    std::string line;
    std::getline(lines, line);
    ASSERT_EQ(line, "drivlo-moves 3") << "this build's journal names the file of each move";
    std::vector<std::string> moves;
    while (std::getline(lines, line)) moves.push_back(line);
    ASSERT_EQ(moves.size() % 3, 0u);
    std::string wholePaths, relativePaths = "drivlo-moves 2\n";
    for (size_t i = 0; i < moves.size(); i += 3) {
        EXPECT_FALSE(fs::path(moves[i]).is_absolute()) << moves[i];
        wholePaths += (supportDir() / moves[i]).string() + "\n" + (supportDir() / moves[i + 1]).string() + "\n";
        relativePaths += moves[i] + "\n" + moves[i + 1] + "\n";
    }
    const auto moved = bytesOf(live("Dorod.sqlite.org"));
    for (const auto& earlier : {wholePaths, relativePaths}) {
        writeText(journal(), earlier);
        SystemLog::startCapture();
        EXPECT_FALSE(RestoreProcess().putBackInterruptedSwap());
        SystemLog::stopCapture();
        EXPECT_THAT(SystemLog::captured(),
                    ::testing::ElementsAre(::testing::HasSubstr("its record of the moves is refused")));
        EXPECT_FALSE(fs::exists(live("Dorod.sqlite")));
        EXPECT_EQ(bytesOf(live("Dorod.sqlite.org")), moved);
        EXPECT_FALSE(fs::exists(journal()));
        EXPECT_TRUE(fs::exists(journal().string() + ".refused"));
    }
}

// A journal of this build whose files are no longer where its moves left
// them (one was replaced, by a copy even) says nothing about the files there
// now: it is set aside whole, and nothing moves.
TEST_F(RestoreKilledTest, AJournalWhoseFilesAreNotWhereItsMovesLeftThemMovesNothing) {
    // Every file of the store's folder and the holding folder but the journal, with its bytes.
    auto filesThere = [] {
        std::map<std::string, Bytes> found;
        for (const auto& entry : fs::recursive_directory_iterator(supportDir()))
            if (entry.is_regular_file() && entry.path().filename().string().rfind("Dorod.sqlite", 0) == 0)
                found[entry.path().lexically_relative(supportDir()).string()] = bytesOf(entry.path());
        return found;
    };
    for (bool undo : {false, true}) {
        for (int n = 0;; ++n) {
            SCOPED_TRACE((undo ? "undo killed after move " : "restore killed after move ") + std::to_string(n));
            ASSERT_LT(n, 20);
            delegate().closeStore();
            SavedStoreFiles saved;
            ASSERT_TRUE(delegate().reopenStore());
            if (!killSwap(n, undo)) {
                // It went through: back to trips "C…" with "B…" kept for the undo, for the next case.
                ASSERT_TRUE(delegate().reopenStore());
                ASSERT_EQ(RestoreController().restore(archiveC_)->code_, RestoreErrorCode::AOk);
                break;
            }
            // The file of the first move made (one moved aside, never opened), replaced by a copy of itself.
            std::istringstream lines(textOf(journal()));
            std::string line, from, to;
            std::getline(lines, line);
            fs::path replaced;
            while (replaced.empty() && std::getline(lines, from) && std::getline(lines, to) && std::getline(lines, line))
                if (fs::exists(supportDir() / to) && !fs::exists(supportDir() / from)) replaced = supportDir() / to;
            if (replaced.empty()) {
                restart();  // killed before its first move
                ASSERT_EQ(tripNames(), Names{"C1"});
                continue;
            }
            fs::copy_file(replaced, replaced.string() + ".copy");
            fs::rename(replaced.string() + ".copy", replaced);
            const auto before = filesThere();

            SystemLog::startCapture();
            EXPECT_FALSE(RestoreProcess().putBackInterruptedSwap());
            SystemLog::stopCapture();
            EXPECT_THAT(SystemLog::captured(),
                        ::testing::ElementsAre(::testing::HasSubstr("does not match the files on disk")));
            EXPECT_EQ(filesThere(), before) << "nothing moved";
            EXPECT_FALSE(fs::exists(journal()));
            EXPECT_TRUE(fs::exists(journal().string() + ".refused"));

            saved.putBack();
            ASSERT_TRUE(delegate().reopenStore());
            ASSERT_EQ(tripNames(), Names{"C1"});
        }
    }
}

// A journal is outside input at start-up: one planted in the container (or
// reached through a planted link) that names a file outside the store's
// folder moves nothing.
TEST_F(RestoreKilledTest, APlantedJournalThatLeavesTheStoresFolderMovesNothing) {
    const fs::path outside = home().string() + "-outside";
    fs::create_directories(outside);
    const auto support = supportDir().string();
    const auto documents = home() / "Documents";
    struct Case {
        const char* name;
        std::string journal;  // "<from>\n<to>\n": putting back moves <to> to <from>
        fs::path victim;      // the file the journal would move
        fs::path movedTo;
        enum { Plain, JournalIsALink, UnzippedIsALink } plant = Plain;
    };
    const Case cases[] = {
        {"whole paths outside the container", outside.string() + "/moved\n" + outside.string() + "/victim\n",
         outside / "victim", outside / "moved"},
        {"whole paths that climb out of the store's folder",
         support + "/../../Documents/moved\n" + support + "/../../Documents/victim\n", documents / "victim",
         documents / "moved"},
        {"whole paths through a link", support + "/Unzipped/out/moved\n" + support + "/Unzipped/out/victim\n",
         outside / "victim", outside / "moved"},
        {"relative paths that climb out", "drivlo-moves 2\n../../Documents/moved\n../../Documents/victim\n",
         documents / "victim", documents / "moved"},
        {"whole paths in a journal of relative ones",
         "drivlo-moves 2\n" + outside.string() + "/moved\n" + outside.string() + "/victim\n", outside / "victim",
         outside / "moved"},
        {"relative paths through a link", "drivlo-moves 2\nUnzipped/out/moved\nUnzipped/out/victim\n",
         outside / "victim", outside / "moved"},
        {"a journal that is a link", "drivlo-moves 2\nDorod.sqlite.moved\nDorod.sqlite\n", live("Dorod.sqlite"),
         live("Dorod.sqlite.moved"), Case::JournalIsALink},
        {"a holding folder reached through a link", "drivlo-moves 2\nDorod.sqlite.moved\nDorod.sqlite\n",
         live("Dorod.sqlite"), live("Dorod.sqlite.moved"), Case::UnzippedIsALink},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        delegate().closeStore();
        fs::remove_all(supportDir() / "Unzipped");
        fs::create_directories(holding());
        fs::create_directory_symlink(outside, supportDir() / "Unzipped" / "out");
        if (c.plant == Case::JournalIsALink) {
            writeText(outside / "journal", namingTheLiveStore(c.journal));
            fs::create_symlink(outside / "journal", journal());
        } else if (c.plant == Case::UnzippedIsALink) {
            fs::remove_all(supportDir() / "Unzipped");
            writeText(outside / "Replaced" / "moves.journal", namingTheLiveStore(c.journal));
            fs::create_directory_symlink(outside, supportDir() / "Unzipped");
        } else {
            writeText(journal(), namingTheLiveStore(c.journal));
        }
        if (!fs::exists(c.victim)) writeText(c.victim, "not the restore's to move");
        const auto victimBefore = textOf(c.victim);

        const auto said = restart();
        EXPECT_EQ(textOf(c.victim), victimBefore);
        EXPECT_FALSE(fs::exists(c.movedTo));
        EXPECT_THAT(said, ::testing::Contains(::testing::HasSubstr(
                              "A restore was cut off before it finished, but its record of the moves is refused")));
        EXPECT_EQ(tripNames(), Names{"C1"});
        // Told once: the next start finds no journal to refuse (or none it would read).
        if (c.plant != Case::UnzippedIsALink) {
            EXPECT_TRUE(restart().empty());
        }
        fs::remove_all(supportDir() / "Unzipped");
        fs::remove_all(outside);
        fs::create_directories(outside);
    }
    fs::remove_all(outside);
}

// A journal inside the store's folder is still outside input: putting back
// moves that no restore or undo makes could hide the store under another
// name, or have it discarded as what a failed opening left. Only the moves of
// one restore or undo, in its order, are put back; any other journal moves
// nothing, though each of its moves names the live store's file.
TEST_F(RestoreKilledTest, APlantedJournalOfMovesNoRestoreMakesMovesNothing) {
    const auto support = supportDir().string();
    struct Case {
        const char* name;
        std::string journal;  // "<from>\n<to>\n": putting back moves <to> to <from>
    };
    const Case cases[] = {
        {"the store hidden under another name", "drivlo-moves 2\nhidden.sqlite\nDorod.sqlite\n"},
        {"an earlier build's journal hiding the store",
         support + "/hidden.sqlite\n" + support + "/Dorod.sqlite\n"},
        {"the store moved into the unpacked folder, never moved aside",
         "drivlo-moves 2\nUnzipped/Dorod.sqlite\nDorod.sqlite\n"},
        {"a companion put in place alone (the store would go as a leftover)",
         "drivlo-moves 2\nUnzipped/Dorod.sqlite-wal\nDorod.sqlite-wal\n"},
        {"the undo files put in place without the store held", "drivlo-moves 2\nDorod.sqlite.org\nDorod.sqlite\n"},
        {"the store moved aside under a companion's name", "drivlo-moves 2\nDorod.sqlite\nDorod.sqlite-wal.org\n"},
        {"a restore's moves out of order",
         "drivlo-moves 2\nDorod.sqlite\nDorod.sqlite.org\nDorod.sqlite.org\nUnzipped/Replaced/Dorod.sqlite.org\n"},
        {"a restore's and an undo's moves mixed",
         "drivlo-moves 2\nDorod.sqlite\nUnzipped/Replaced/Dorod.sqlite\nUnzipped/Dorod.sqlite\nDorod.sqlite\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        delegate().closeStore();
        const auto before = files();
        writeText(journal(), namingTheLiveStore(c.journal));

        const auto said = restart();
        EXPECT_THAT(said, ::testing::Contains(::testing::HasSubstr(
                              "A restore was cut off before it finished, but its record of the moves is refused")));
        EXPECT_THAT(said, ::testing::Not(::testing::Contains(::testing::HasSubstr("the store is as it was"))));
        EXPECT_EQ(tripNames(), Names{"C1"});
        EXPECT_FALSE(fs::exists(live("hidden.sqlite")));
        EXPECT_FALSE(fs::exists(supportDir() / "Unzipped" / "Dorod.sqlite"));
        delegate().closeStore();
        EXPECT_EQ(files(), before) << "the store and its undo files stay where they are";
        ASSERT_TRUE(delegate().reopenStore());
        EXPECT_TRUE(restart().empty()) << "told once: the journal is set aside";
        fs::remove_all(supportDir() / "Unzipped");
    }
}
}  // namespace

namespace {
// The moves of a restore or an undo planted in a journal though none of them
// happened, each naming the live store's file: the moves are ones a swap
// makes, but their files are not where those moves would have left them, so
// nothing moves; the store keeps its trips and the undo copy stays.
TEST_F(RestoreKilledTest, APlantedJournalOfASwapsMovesThatNeverHappenedMovesNothing) {
    const std::string held = "Unzipped/Replaced/";
    // R0: an earlier undo copy held; R1: the store moved aside; R2: an unpacked
    // file put in place; U0: the store held; U1: the undo copy put back.
    auto r0 = [&](const std::string& s) { return "Dorod.sqlite" + s + ".org\n" + held + "Dorod.sqlite" + s + ".org\n"; };
    auto r1 = [](const std::string& s) { return "Dorod.sqlite" + s + "\nDorod.sqlite" + s + ".org\n"; };
    auto r2 = [](const std::string& s) { return "Unzipped/Dorod.sqlite" + s + "\nDorod.sqlite" + s + "\n"; };
    auto u0 = [&](const std::string& s) { return "Dorod.sqlite" + s + "\n" + held + "Dorod.sqlite" + s + "\n"; };
    auto u1 = [](const std::string& s) { return "Dorod.sqlite" + s + ".org\nDorod.sqlite" + s + "\n"; };
    const std::pair<const char*, std::string> cases[] = {
        {"a restore's undo copy held", r0("")},
        {"a restore's undo copy held and the store moved aside", r0("") + r1("")},
        {"a restore's three moves", r0("") + r1("") + r2("")},
        {"a restore with no earlier undo: the store moved aside", r1("")},
        {"a restore with no earlier undo: both moves", r1("") + r2("")},
        {"an undo's store held", u0("")},
        {"an undo's two moves", u0("") + u1("")},
        {"a restore's \"-wal\" undo copy held", r0("-wal")},
        {"a restore putting only a \"-wal\" in place", r1("") + r2("-wal")},
        {"a restore putting only a \"-shm\" in place", r1("") + r2("-shm")},
        {"an undo of the \"-wal\" and \"-shm\"", u0("") + u0("-wal") + u0("-shm") + u1("-wal") + u1("-shm")},
        {"a whole restore of three files",
         r0("") + r1("") + r1("-wal") + r1("-shm") + r2("") + r2("-wal") + r2("-shm")},
        {"a whole undo of three files", u0("") + u0("-wal") + u0("-shm") + u1("") + u1("-wal") + u1("-shm")},
    };
    for (const auto& [name, moves] : cases) {
        SCOPED_TRACE(name);
        delegate().closeStore();
        const auto before = files();
        fs::create_directories(holding());
        writeText(journal(), namingTheLiveStore("drivlo-moves 2\n" + moves));

        const auto said = restart();
        EXPECT_EQ(tripNames(), Names{"C1"});
        EXPECT_THAT(said, ::testing::Not(::testing::Contains(::testing::HasSubstr("not every file"))));
        delegate().closeStore();
        EXPECT_EQ(bytesOf(live("Dorod.sqlite.org")), before.original) << "the undo copy stays";
        EXPECT_FALSE(fs::exists(journal()));
        for (const auto& entry : fs::recursive_directory_iterator(supportDir() / "Unzipped"))
            EXPECT_TRUE(entry.is_directory() || entry.path().filename() == "moves.journal.refused") << entry.path();
        ASSERT_TRUE(delegate().reopenStore());
        fs::remove_all(supportDir() / "Unzipped");
    }
}
}  // namespace
