/*
 * Takes store files through their whole life: made, copied while open, damaged, loaded with a
 * newer or older model, and put in a folder that can't be written. Two entry points are compared
 * throughout: loadPersistentStores opens a store for use, and validateStoreFile judges a file
 * without a container. Both return an optional text, where nothing means success and a text says
 * why the file was refused. Tests on StoreTest start with a loaded Notes store, while those on
 * DrivloTest build their own containers under home().
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/platform/data/DataTestSupport.h"
#include "tests/support/ModeBitsBite.h"

namespace fs = std::filesystem;

namespace {
using Strings = std::vector<std::string>;

void writeFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    // The unnamed stream closes at the end of the statement, so the whole text is on disk before
    // the function returns.
    std::ofstream(file, std::ios::binary) << text;
}

// Copies the store's three files as a backup would, while the store is open.
fs::path copyStore(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    // Saved rows may still be in the -wal file alone, so copying only Notes.sqlite could lose
    // them. copy_file throws if a source is missing or a target exists, which means the store must
    // be open and the target folder new.
    for (auto suffix : {"", "-wal", "-shm"})
        fs::copy_file(from / ("Notes.sqlite" + std::string(suffix)), to / ("Notes.sqlite" + std::string(suffix)));
    return to / "Notes.sqlite";
}

TEST_F(StoreTest, TheStoreLivesInNameDotSqliteWithItsWalCompanions) {
    EXPECT_EQ(container().storeURL(), dir() / "Notes.sqlite");
    for (auto name : {"Notes.sqlite", "Notes.sqlite-wal", "Notes.sqlite-shm"})
        EXPECT_TRUE(fs::exists(dir() / name)) << name;
    EXPECT_FALSE(container().loadPersistentStores()) << "a second load changes nothing";
}

TEST_F(StoreTest, ACopyOfTheOpenStoreValidatesAndOpensWithItsData) {
    insertNote("saved");
    ASSERT_FALSE(ctx().save());
    auto copy = copyStore(dir(), home() / "copy");
    auto walSize = fs::file_size(copy.string() + "-wal");

    EXPECT_EQ(NSPersistentContainer::validateStoreFile(copy, notesModel()), std::nullopt);
    EXPECT_EQ(fs::file_size(copy.string() + "-wal"), walSize) << "validation reads without writing";

    // The copy is opened only after validation, because opening it may change the -wal file whose
    // size was just compared.
    NSPersistentContainer restored("Notes", notesModel(), copy.parent_path());
    ASSERT_FALSE(restored.loadPersistentStores());
    auto rows = restored.viewContext()->executeFetchRequest(notes());
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ((*rows)[0]->stringValue("title"), "saved");
    restored.close();
}

TEST_F(DrivloTest, AFileThatIsNotSqliteIsRefusedWithAReasonAndNoCrash) {
    auto file = home() / "bad" / "Notes.sqlite";
    // SQLite expects its own header string in the first 16 bytes of a file. Here they hold plain
    // text, and the file is long enough that it can't pass for an empty or new database.
    writeFile(file, std::string("this is a note, not a database; ") + std::string(4096, 'x'));

    NSPersistentContainer container("Notes", notesModel(), file.parent_path());
    auto error = container.loadPersistentStores();
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("not a database"), std::string::npos) << *error;
    // A failed load still leaves a context to call: fetching gives nullopt and inserting gives a
    // null object.
    EXPECT_EQ(container.viewContext()->executeFetchRequest(NSFetchRequest{"Note"}), std::nullopt);
    EXPECT_EQ(container.viewContext()->insertNewObjectForEntityForName("Note"), nullptr);

    auto refusal = NSPersistentContainer::validateStoreFile(file, notesModel());
    ASSERT_TRUE(refusal);
    EXPECT_NE(refusal->find("not a database"), std::string::npos) << *refusal;
    EXPECT_TRUE(NSPersistentContainer::validateStoreFile(home() / "missing.sqlite", notesModel()));
}

TEST_F(StoreTest, ADamagedStoreIsRefusedByValidation) {
    // 300 titles of 200 letters are about 60,000 bytes, so the tables spread over many pages and
    // there is something to damage beyond the first ones.
    for (int i = 0; i < 300; ++i) insertNote(std::string(200, char('a' + i % 26)));
    ASSERT_FALSE(ctx().save());
    container().close();  // the last connection checkpoints the journal into the file
    auto file = dir() / "Notes.sqlite";
    // The damage covers bytes 8192 to 12287, which must lie inside the file. Past its end the
    // write would only make the file longer.
    ASSERT_GT(fs::file_size(file), 16384u);
    {
        // Opening for both in and out keeps the contents; out alone would empty the file.
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        // With pages of 4096 bytes this overwrites the whole third page. The header on the first
        // page stays whole, so the file still passes for SQLite and only a look at its contents
        // can find the damage.
        f.seekp(8192);
        f << std::string(4096, '\x5a');
    }
    auto refusal = NSPersistentContainer::validateStoreFile(file, notesModel());
    ASSERT_TRUE(refusal);
    EXPECT_NE(refusal->find("damaged"), std::string::npos) << *refusal;
    // Opening it anyway may fail or not, but never crashes.
    NSPersistentContainer damaged("Notes", notesModel(), dir());
    if (!damaged.loadPersistentStores()) {
        damaged.viewContext()->executeFetchRequest(notes());
        damaged.close();
    }
}

TEST_F(StoreTest, AStoreWithoutATableForEveryEntityIsRefused) {
    auto partial = notesModel();
    partial.entities.pop_back();  // no "Tag"
    // The container's name gives the file name, so this makes Partial.sqlite next to the fixture's
    // Notes.sqlite. The same file is then judged by two models: the full one misses the "Tag"
    // table, the partial one accepts it.
    NSPersistentContainer other("Partial", partial, dir());
    ASSERT_FALSE(other.loadPersistentStores());
    other.close();

    auto refusal = NSPersistentContainer::validateStoreFile(dir() / "Partial.sqlite", notesModel());
    ASSERT_TRUE(refusal);
    EXPECT_NE(refusal->find("\"Tag\""), std::string::npos) << *refusal;
    EXPECT_EQ(NSPersistentContainer::validateStoreFile(dir() / "Partial.sqlite", partial), std::nullopt);
}

TEST_F(StoreTest, ANewerModelAddsItsColumnsAndAnOlderOneIsRefused) {
    insertNote("old");
    ASSERT_FALSE(ctx().save());
    auto newer = notesModel(2);
    newer.entities[0].attributes.push_back({"colour", NSAttributeType::String});
    // Loading the old file with version 2 has to add the "colour" column to a table that already
    // has a row, and that row then reads nullopt for it.
    reopen(newer);

    auto rows = ctx().executeFetchRequest(notes());
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ((*rows)[0]->stringValue("title"), "old");
    EXPECT_EQ((*rows)[0]->stringValue("colour"), std::nullopt);
    (*rows)[0]->setValue("colour", std::string("red"));
    ASSERT_FALSE(ctx().save());
    container().close();

    // The file now carries version 2, so a version 1 model must be turned away both on load and by
    // validation. The fixture's container is closed by now, though its storeURL still gives the
    // path.
    NSPersistentContainer older("Notes", notesModel(1), dir());
    auto error = older.loadPersistentStores();
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("newer"), std::string::npos) << *error;
    EXPECT_TRUE(NSPersistentContainer::validateStoreFile(container().storeURL(), notesModel(1)));
    EXPECT_EQ(NSPersistentContainer::validateStoreFile(container().storeURL(), newer), std::nullopt);
}

TEST_F(DrivloTest, NamesThatNeedQuotingAreStoredSafely) {
    // A quoted SQL name doubles the quotes inside it, so a"b; DROP TABLE x has to be written as
    // "a""b; DROP TABLE x". The test passes such names through table creation, insert, predicate
    // and sort, each of which builds its own SQL text.
    NSManagedObjectModel model{"Odd", {{"Odd \"Entity\"", {{"select", NSAttributeType::String},
                                                          {"a\"b; DROP TABLE x", NSAttributeType::Integer}}}}};
    NSPersistentContainer container("Odd", model, home());
    ASSERT_FALSE(container.loadPersistentStores());
    auto ctx = container.viewContext();
    auto row = ctx->insertNewObjectForEntityForName("Odd \"Entity\"");
    row->setValue("select", std::string("from"));
    row->setValue("a\"b; DROP TABLE x", std::int64_t(4));
    ASSERT_FALSE(ctx->save());
    NSFetchRequest request{"Odd \"Entity\""};
    request.predicate = NSPredicate::equals("a\"b; DROP TABLE x", std::int64_t(4));
    request.sortDescriptors = {{"select", false}};
    auto rows = ctx->executeFetchRequest(request);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ((*rows)[0]->stringValue("select"), "from");
    container.close();
}

TEST_F(DrivloTest, AModelThatCannotBeStoredIsRefusedOnLoad) {
    using T = NSAttributeType;
    // Each model has one fault. A relationship lists its name, the entity it links to and the
    // attribute at either end: {"r", "F", "a", "a"} names an entity that doesn't exist, and {"r",
    // "E", "a", "n"} joins a String to an Integer.
    const NSManagedObjectModel models[] = {
        {"M", {{"E", {{"name", T::String}, {"Name", T::String}}}}},  // SQL names ignore case
        {"M", {{"E", {{"_pk", T::Integer}}}}},
        {"M", {{"E", {}}, {"e", {}}}},
        {"M", {{"sqlite_master2", {}}}},
        {"M", {{"", {}}}},
        {"M", {{"_r0", {}}}},
        // Relationships must name what they link: a name without a dot, used once,
        // attributes of the same type at both ends.
        {"M", {{"E", {{"a", T::String}}, {}, {{"r", "F", "a", "a"}}}}},
        {"M", {{"E", {{"a", T::String}}, {}, {{"r", "E", "b", "a"}}}}},
        {"M", {{"E", {{"a", T::String}}, {}, {{"r", "E", "a", "b"}}}}},
        {"M", {{"E", {{"a", T::String}, {"n", T::Integer}}, {}, {{"r", "E", "a", "n"}}}}},
        {"M", {{"E", {{"a", T::String}}, {}, {{"r", "E", "a", "a"}, {"r", "E", "a", "a"}}}}},
        {"M", {{"E", {{"a", T::String}}, {}, {{"r.s", "E", "a", "a"}}}}},
        {"M", {{"E", {{"a", T::String}}, {}, {{"", "E", "a", "a"}}}}},
    };
    for (const auto& model : models) {
        // The models share one name and folder, and so one store path.
        NSPersistentContainer container("M", model, home());
        auto error = container.loadPersistentStores();
        EXPECT_TRUE(error) << model.entities[0].name;
    }
}

TEST_F(DrivloTest, AReadOnlyFolderGivesAnErrorText) {
    auto empty = home() / "empty";
    auto existing = home() / "existing";
    {
        NSPersistentContainer earlier("Notes", notesModel(), existing);
        ASSERT_FALSE(earlier.loadPersistentStores());
        earlier.close();
    }
    // An empty folder needs a new store file, while the existing one already holds a store. There
    // the file keeps its own mode and only the folder loses write permission, and the load must
    // still report an error.
    for (const auto& dir : {empty, existing}) {
        fs::create_directories(dir);
        fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
        {
            // Mode bits don't hold back the root user, so the expected refusal depends on this
            // guard while the container loads. Its block ends before the permissions are put back.
            const ModeBitsBite asAnyUser;
            NSPersistentContainer container("Notes", notesModel(), dir);
            EXPECT_TRUE(container.loadPersistentStores()) << dir;
            EXPECT_EQ(container.viewContext()->executeFetchRequest(NSFetchRequest{"Note"}), std::nullopt);
        }
        // Without write permission on the folder its files couldn't be deleted afterwards.
        fs::permissions(dir, fs::perms::owner_all);
    }
}
}  // namespace
