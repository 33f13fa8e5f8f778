/*
 * Puts one managed object context through inserts, edits, deletes, saves, rollbacks and closing,
 * and checks what fetches, counts and held objects report afterwards. The tests run on the
 * StoreTest fixture, whose store lies in a folder of its own. save() returns an error that is
 * empty on success, hence ASSERT_FALSE wherever a save has to work. reopen() closes the container
 * without saving and builds a new one on the same files, so only saved data comes back. Later
 * tests read statistics().writes and changesOf to see how much was written and whether an entity's
 * rows moved on.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/platform/data/DataTestSupport.h"

namespace fs = std::filesystem;

namespace {
using Strings = std::vector<std::string>;

TEST_F(StoreTest, FetchesSeeUnsavedInsertsUpdatesAndDeletes) {
    auto a = insertNote("a");
    auto b = insertNote("b");
    EXPECT_TRUE(ctx().hasChanges());
    // The parentheses keep the comma inside the braces from splitting the macro's arguments; a
    // list with one element needs none.
    EXPECT_EQ(titles(notes()), (Strings{"a", "b"}));

    a->setValue("title", std::string("a2"));
    // The predicate has to be tested against the unsaved title: the row was inserted as "a" and
    // nothing has been saved yet.
    EXPECT_EQ(titles(notes(NSPredicate::equals("title", std::string("a2")))), Strings{"a2"});

    ctx().deleteObject(b);
    EXPECT_EQ(titles(notes()), Strings{"a2"});
    // The count is an optional, so a failed fetch would also fail this comparison.
    EXPECT_EQ(ctx().countForFetchRequest(notes()), 1u);
}

TEST_F(StoreTest, SavedChangesSurviveReopeningAndUnsavedOnesDoNot) {
    insertNote("kept");
    auto changed = insertNote("before");
    auto removed = insertNote("removed");
    ASSERT_FALSE(ctx().save());
    EXPECT_FALSE(ctx().hasChanges());

    insertNote("pending");
    changed->setValue("title", std::string("after, unsaved"));
    ctx().deleteObject(removed);
    // Three unsaved changes are dropped at once: the insert of "pending", the new title and the
    // delete. The old title and the removed row must therefore come back.
    reopen();
    EXPECT_EQ(titles(notes()), (Strings{"kept", "before", "removed"}));
}

TEST_F(StoreTest, SaveWithNothingChangedWritesNothing) {
    // A commit in SQLite's write-ahead mode goes to this file first, so an untouched log shows
    // that nothing was committed. The first save below must come before file_size, which throws if
    // the file does not exist.
    auto wal = dir() / "Notes.sqlite-wal";
    insertNote("a");
    ASSERT_FALSE(ctx().save());
    auto size = fs::file_size(wal);
    // SQLite can write over old frames from the start of the log without making it longer, so the
    // size alone could miss a write.
    auto stamp = fs::last_write_time(wal);

    EXPECT_FALSE(ctx().save());
    // Setting the value a row already has is no change either.
    auto rows = ctx().executeFetchRequest(notes());
    (*rows)[0]->setValue("title", std::string("a"));
    EXPECT_FALSE(ctx().hasChanges());
    EXPECT_FALSE(ctx().save());

    EXPECT_EQ(fs::file_size(wal), size);
    EXPECT_EQ(fs::last_write_time(wal), stamp);
}

TEST_F(StoreTest, RollbackDropsInsertsRestoresUpdatesAndBringsDeletedBack) {
    auto kept = insertNote("kept");
    auto removed = insertNote("removed");
    ASSERT_FALSE(ctx().save());

    // One unsaved change of each kind is pending, so a single rollback has to undo all three.
    auto fresh = insertNote("fresh");
    kept->setValue("title", std::string("changed"));
    ctx().deleteObject(removed);
    ctx().rollback();

    EXPECT_FALSE(ctx().hasChanges());
    // The test still holds the object, but its row went with the rollback, so it must report
    // itself deleted.
    EXPECT_TRUE(fresh->isDeleted());
    EXPECT_EQ(kept->stringValue("title"), "kept");
    EXPECT_FALSE(removed->isDeleted());
    EXPECT_EQ(removed->stringValue("title"), "removed");
    auto rows = ctx().executeFetchRequest(notes());
    ASSERT_TRUE(rows);
    // Comparing shared pointers compares identity: the rollback must give back the very objects
    // held here, in their old order, not new objects with equal values.
    EXPECT_EQ(*rows, (std::vector<std::shared_ptr<NSManagedObject>>{kept, removed}));
}

TEST_F(StoreTest, ARowInsertedAfterADeleteIsNeverMistakenForTheDeletedOne) {
    auto last = insertNote("last");
    ASSERT_FALSE(ctx().save());
    // SQLite by default numbers a new row one above the highest row id in the table, so deleting
    // the last row can free its id for the next insert. If "fresh" took that id, the rollback
    // would leave two objects claiming one row.
    ctx().deleteObject(last);
    auto fresh = insertNote("fresh");
    ctx().rollback();

    EXPECT_TRUE(fresh->isDeleted());
    EXPECT_FALSE(last->isDeleted());
    auto rows = ctx().executeFetchRequest(notes());
    ASSERT_TRUE(rows);
    EXPECT_EQ(*rows, std::vector<std::shared_ptr<NSManagedObject>>{last});
}

TEST_F(StoreTest, OneRowIsOneObjectSoAChangeIsSeenByEveryHolder) {
    auto inserted = insertNote("x");
    auto first = ctx().executeFetchRequest(notes());
    auto second = ctx().executeFetchRequest(notes(NSPredicate::equals("title", std::string("x"))));
    ASSERT_TRUE(first && second);
    ASSERT_EQ(first->size(), 1u);
    // These compare pointers, so both fetches must hand out the object that the insert returned
    // while it is still held.
    EXPECT_EQ((*first)[0], inserted);
    EXPECT_EQ((*second)[0], inserted);

    (*first)[0]->setValue("count", std::int64_t(7));
    EXPECT_EQ((*second)[0]->integerValue("count"), 7);
}

TEST_F(StoreTest, ObjectsReleasedAndFetchedAgainReadTheStoredValues) {
    // The pointer insertNote returns is dropped at the end of each statement, so the test holds
    // none of the 200 objects. The fetch for count 150 must then find the title "n150" from what
    // was stored.
    for (int i = 0; i < 200; ++i) insertNote("n" + std::to_string(i))->setValue("count", std::int64_t(i));
    ASSERT_FALSE(ctx().save());
    auto rows = ctx().executeFetchRequest(notes(NSPredicate::equals("count", std::int64_t(150))));
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ((*rows)[0]->stringValue("title"), "n150");
}

TEST_F(StoreTest, ADeletedObjectIsDetached) {
    auto note = insertNote("gone");
    ctx().deleteObject(note);
    EXPECT_TRUE(note->isDeleted());
    EXPECT_EQ(note->stringValue("title"), std::nullopt);
    // Writing to a deleted object must neither fail nor bring the row back; the count of 0 below
    // confirms it.
    note->setValue("title", std::string("back?"));
    ctx().deleteObject(note);  // a second delete changes nothing
    EXPECT_EQ(ctx().countForFetchRequest(notes()), 0u);
    EXPECT_EQ(note->entityName(), "Note");
}

TEST_F(StoreTest, AClosedStoreFailsEveryOperationGracefully) {
    auto note = insertNote("unsaved");
    // The context must outlive the close, because ctx() goes on dereferencing it in every call
    // below.
    container().close();
    EXPECT_EQ(ctx().insertNewObjectForEntityForName("Note"), nullptr);
    EXPECT_EQ(ctx().executeFetchRequest(notes()), std::nullopt);
    EXPECT_EQ(ctx().countForFetchRequest(notes()), std::nullopt);
    EXPECT_FALSE(ctx().hasChanges());
    // With the store closed there is nothing pending, and saving then is expected to report no
    // error.
    EXPECT_FALSE(ctx().save());
    // Objects of a closed store cannot write into whatever store opens next.
    EXPECT_TRUE(note->isDeleted());
    // These two calls have no expectation of their own; they only have to return without crashing.
    note->setValue("title", std::string("late"));
    ctx().deleteObject(note);
}

TEST_F(StoreTest, UnknownEntitiesGiveNoObjectAndFailedFetches) {
    EXPECT_EQ(ctx().insertNewObjectForEntityForName("Trip"), nullptr);
    EXPECT_EQ(ctx().executeFetchRequest(NSFetchRequest{"Trip"}), std::nullopt);
    EXPECT_EQ(ctx().countForFetchRequest(NSFetchRequest{"Trip"}), std::nullopt);
    // A refused insert must not leave the context marked as changed.
    EXPECT_FALSE(ctx().hasChanges());
}
}  // namespace

namespace {
// The store's two notes, read back with every attribute alike (nothing when there are not two).
std::vector<std::shared_ptr<NSManagedObject>> twoNotesReadAlike(NSManagedObjectContext& ctx) {
    // Without a sort the rows come in insertion order, so index 0 is the note written value by
    // value and index 1 the one written in one go.
    auto rows = ctx.executeFetchRequest(NSFetchRequest{"Note"});
    if (!rows || rows->size() != 2) {
        // ADD_FAILURE does not stop the test, so callers must check the size of the returned list
        // before they index it.
        ADD_FAILURE() << "two notes expected";
        return {};
    }
    for (const char* key : {"title", "created", "amount", "count", "done", "ratio"})
        EXPECT_EQ((*rows)[0]->valueForKey(key), (*rows)[1]->valueForKey(key)) << key;
    return *rows;
}
}  // namespace

// A row made with its values in one write holds what setting each value on a
// new row would have stored, through the same checks.
TEST_F(StoreTest, ARowMadeWithItsValuesHoldsWhatSettingThemOneByOneWould) {
    const NSDate created = NSDate::dateWithTimeIntervalSince1970(1717401600.5);
    auto one = ctx().insertNewObjectForEntityForName("Note");
    one->setValue("title", std::string("t"));
    one->setValue("created", created);
    one->setValue("amount", *Decimal::fromString("12.50"));
    one->setValue("count", std::int64_t(3));
    one->setValue("ratio", NSAttributeValue());
    // Taken after the first note is finished, so that only the writes of the second are counted.
    const auto writesBefore = ctx().statistics().writes;
    auto made = ctx().insertNewObjectForEntityForName(
        "Note", {{"title", std::string("t")},
                 {"created", created},
                 {"amount", *Decimal::fromString("12.50")},
                 {"count", std::int64_t(3)},
                 {"ratio", NSAttributeValue()},  // empty: nothing to write
                 {"done", std::string("yes")},   // the wrong type: left empty
                 {"colour", std::string("red")}});  // no such attribute
    ASSERT_TRUE(made);
    // Title, created, amount and count make four values, and the row itself adds one, giving 5.
    // The empty ratio, the mistyped done and the unknown colour must add nothing.
    EXPECT_EQ(ctx().statistics().writes - writesBefore, 1u + 4u) << "the row and its four values";
    ASSERT_FALSE(ctx().save());

    reopen();
    auto rows = twoNotesReadAlike(ctx());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1]->stringValue("title"), "t");
    // The amount went in as 12.50 and is compared with 12.5, so a trailing zero must make no
    // difference.
    EXPECT_EQ(rows[1]->decimalValue("amount"), Decimal::fromString("12.5"));
    EXPECT_FALSE(rows[1]->boolValue("done"));

    // With no value at all it is a plain new row; an unknown entity makes none.
    EXPECT_TRUE(ctx().insertNewObjectForEntityForName("Tag", {}));
    EXPECT_FALSE(ctx().insertNewObjectForEntityForName("Nothing", {{"name", std::string("x")}}));
}

// Values set together hold what setting them one by one would: the same checks,
// only changed columns written, a later value of a key winning.
TEST_F(StoreTest, ValuesSetTogetherHoldWhatSettingThemOneByOneWould) {
    auto one = insertNote("a");
    auto together = insertNote("a");
    one->setValue("title", std::string("b"));
    one->setValue("amount", *Decimal::fromString("12.50"));
    one->setValue("count", std::int64_t(3));
    const auto writesBefore = ctx().statistics().writes;
    together->setValues({{"title", std::string("a")},  // unchanged: not written
                         {"amount", *Decimal::fromString("12.50")},
                         {"count", std::int64_t(2)},
                         {"count", std::int64_t(3)},      // the later value wins
                         {"done", std::string("yes")},    // the wrong type: ignored
                         {"colour", std::string("red")},  // no such attribute
                         {"title", std::string("b")}});
    // Each column counts once however often its key appears: title ends as "b" after "a", count as
    // 3 after 2, and amount is given once.
    EXPECT_EQ(ctx().statistics().writes - writesBefore, 3u) << "title, amount and count";
    ASSERT_FALSE(ctx().save());

    reopen();
    auto rows = twoNotesReadAlike(ctx());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1]->integerValue("count"), 3);

    // Nothing changed writes nothing; a deleted row takes nothing.
    const auto writes = ctx().statistics().writes;
    rows[1]->setValues({{"title", std::string("b")}});
    EXPECT_EQ(ctx().statistics().writes, writes);
    ctx().deleteObject(rows[1]);
    rows[1]->setValues({{"title", std::string("c")}});
    EXPECT_EQ(rows[1]->valueForKey("title"), NSAttributeValue());
}

// What was read of an entity stays current while its count of changes stays
// the same: every write of its rows, every rollback and every change of store
// moves it on; writes of another entity do not.
TEST_F(StoreTest, AnEntitysChangesGrowWithEveryWriteRollbackAndStoreChange) {
    // The count is only ever compared with an earlier reading, since a single step may raise it by
    // more than one: insertNote both inserts a row and sets its title.
    std::uint64_t last = ctx().changesOf("Note");
    // Each call also takes the new count as the next baseline, so a check covers just what
    // happened since the call before it.
    auto movedOn = [&] {
        const auto now = ctx().changesOf("Note");
        const bool moved = now > last;
        last = now;
        return moved;
    };
    auto note = insertNote("a");
    EXPECT_TRUE(movedOn()) << "insert";
    note->setValues({{"title", std::string("b")}, {"count", std::int64_t(1)}});
    EXPECT_TRUE(movedOn()) << "values set";
    ASSERT_FALSE(ctx().save());
    EXPECT_FALSE(movedOn()) << "a save changes no row";
    ctx().insertNewObjectForEntityForName("Tag")->setValue("name", std::string("x"));
    EXPECT_FALSE(movedOn()) << "another entity";
    note->setValue("title", std::string("c"));
    EXPECT_TRUE(movedOn()) << "value set";
    ctx().rollback();
    EXPECT_TRUE(movedOn()) << "rollback";
    ctx().deleteObject(note);
    EXPECT_TRUE(movedOn()) << "delete";
    ctx().rollback();
    container().close();
    // The count must not start over with the newly loaded store, because it is compared with a
    // reading taken before the close.
    ASSERT_FALSE(container().loadPersistentStores());
    EXPECT_TRUE(movedOn()) << "store closed and opened again";
    EXPECT_EQ(ctx().changesOf("Nothing"), 0u);
}
