/*
 * Checks which rows a fetch gives, in which order, and which requests are refused. FetchTest
 * starts from four unsaved notes, and its tests compare the titles that predicates, sorts and
 * limits let through. LinkedFetchTest brings a model of its own, in which rides point to stops by
 * code, and reads columns across those links with executeValuesFetchRequest. A refused request
 * gives nullopt and a log line, so those tests capture SystemLog around the calls. The last test
 * needs no store, as it only reads a predicate's description.
 */
#include <gtest/gtest.h>

#include "platform/foundation/SystemLog.h"
#include "tests/platform/data/DataTestSupport.h"

namespace {
using Strings = std::vector<std::string>;
using Op = NSPredicate::Op;

// Small second counts keep the dates easy to compare by eye: at(100) is earlier than at(200).
NSDate at(double seconds) { return NSDate::dateWithTimeIntervalSince1970(seconds); }

// Adds rows whose insertion order differs from their order by title and by date, so a sort that
// was ignored would show. Some attributes are left empty on purpose, to test how empty values sort
// and compare. Nothing is saved here, so tests work on pending rows unless they save themselves.
class FetchTest : public StoreTest {
protected:
    // Notes "b" (t=300, count 2), "C" (t=100), "a" (t=200, count 1), "<nil>" (no title, no date), in that order.
    void SetUp() override {
        StoreTest::SetUp();
        auto b = insertNote("b");
        b->setValue("created", at(300));
        b->setValue("count", std::int64_t(2));
        insertNote("C")->setValue("created", at(100));
        auto a = insertNote("a");
        a->setValue("created", at(200));
        a->setValue("count", std::int64_t(1));
        ctx().insertNewObjectForEntityForName("Note");
    }
};

TEST_F(FetchTest, WithoutASortRowsComeInInsertionOrder) {
    EXPECT_EQ(titles(notes()), (Strings{"b", "C", "a", "<nil>"}));
    auto rows = ctx().executeFetchRequest(notes());
    (*rows)[0]->setValue("title", std::string("b2"));  // an update keeps the place
    // Index 1 is "C", as the rows came in insertion order.
    ctx().deleteObject((*rows)[1]);
    insertNote("d");
    ASSERT_FALSE(ctx().save());
    // This reopens the store without running SetUp again, so the four notes are not inserted a
    // second time.
    reopen();
    EXPECT_EQ(titles(notes()), (Strings{"b2", "a", "<nil>", "d"}));
}

TEST_F(FetchTest, SortsByDateAndStringBothWays) {
    struct Case {
        NSSortDescriptor sort;
        Strings expected;
    };
    // Strings order byte by byte, so upper case comes first; empty values first ascending, last descending.
    const Case cases[] = {
        {{"created", true}, {"<nil>", "C", "a", "b"}},
        {{"created", false}, {"b", "a", "C", "<nil>"}},
        {{"title", true}, {"<nil>", "C", "a", "b"}},
        {{"title", false}, {"b", "a", "C", "<nil>"}},
        {{"count", true}, {"C", "<nil>", "a", "b"}},  // equal (empty) counts keep insertion order
    };
    for (const auto& c : cases) {
        auto request = notes();
        // Each case starts from a fresh request, so no sort carries over from the case before.
        request.sortDescriptors = {c.sort};
        EXPECT_EQ(titles(request), c.expected) << c.sort.key << (c.sort.ascending ? " ascending" : " descending");
    }
}

TEST_F(FetchTest, AKeptRequestKeepsItsPredicateAndSortForTheNextCall) {
    NSFetchRequest kept{"Note"};
    kept.predicate = NSPredicate::equals("title", std::string("a"));
    EXPECT_EQ(titles(kept), Strings{"a"});
    insertNote("a");
    EXPECT_EQ(titles(kept), (Strings{"a", "a"}));
    kept.sortDescriptors = {{"created", false}};
    kept.predicate = nullptr;
    // The "a" added above has no date, so it ties with the untitled note. Empty dates come last in
    // descending order, and the tie keeps insertion order, which puts the new note at the end.
    EXPECT_EQ(titles(kept), (Strings{"b", "a", "C", "<nil>", "a"}));
}

TEST_F(FetchTest, EmptyValuesAndEmptyAttributesMatchNothing) {
    // An empty optional has to act like std::monostate. NotEqual and the two bounds are included
    // because an empty value must not turn them into conditions that hold for every row.
    const std::shared_ptr<NSPredicate> predicates[] = {
        NSPredicate::equals("title", std::monostate{}),
        NSPredicate::equals("title", std::optional<std::string>()),
        NSPredicate::compare("title", Op::NotEqual, std::monostate{}),
        NSPredicate::compare("created", Op::GreaterOrEqual, std::optional<NSDate>()),
        NSPredicate::compare("created", Op::LessOrEqual, std::optional<NSDate>()),
    };
    // titles() gives "<failed>" when a fetch fails, so an empty list shows that the request was
    // accepted and matched nothing.
    for (const auto& p : predicates) EXPECT_EQ(titles(notes(p)), Strings{}) << p->description();
    // A row without a title is not "different from b": comparing an empty attribute matches nothing.
    EXPECT_EQ(titles(notes(NSPredicate::compare("title", Op::NotEqual, std::string("b")))), (Strings{"C", "a"}));
    // An optional that holds a value compares like the plain value.
    EXPECT_EQ(titles(notes(NSPredicate::equals("title", std::optional<std::string>("a")))), Strings{"a"});
}

TEST_F(FetchTest, StringEqualityIsExactAndValuesAreNeverSql) {
    // The texts differ from a stored title by case or a trailing blank, or hold characters that
    // mean something in SQL. Pasted into a statement, the quotes could end the literal and let the
    // OR match rows; under LIKE, "%" would match every title.
    const char* misses[] = {"A", "a ", "", "a' OR '1'='1", "%", "\" OR 1 --"};
    for (auto text : misses) EXPECT_EQ(titles(notes(NSPredicate::equals("title", std::string(text)))), Strings{}) << text;
}

TEST_F(FetchTest, DatesMatchAtInclusiveBoundsAndComparisonsFollowTheOperator) {
    struct Case {
        std::shared_ptr<NSPredicate> predicate;
        Strings expected;
    };
    // With both bounds included, 100 and 200 let in "C" and "a" and leave out "b" at 300. The note
    // without a date fails every date comparison, NotEqual among them. For count below 1.5, the 1
    // of "a" matches; had 1.5 been cut to 1, nothing would. An empty AND holds for every row and
    // an empty OR for none.
    const Case cases[] = {
        {NSPredicate::andPredicates({NSPredicate::compare("created", Op::GreaterOrEqual, at(100)),
                                     NSPredicate::compare("created", Op::LessOrEqual, at(200))}),
         {"C", "a"}},
        {NSPredicate::compare("created", Op::Greater, at(100)), {"b", "a"}},
        {NSPredicate::compare("created", Op::Less, at(300)), {"C", "a"}},
        {NSPredicate::equals("created", at(300)), {"b"}},
        {NSPredicate::compare("created", Op::NotEqual, at(300)), {"C", "a"}},
        {NSPredicate::orPredicates({NSPredicate::equals("title", std::string("C")),
                                    NSPredicate::compare("count", Op::GreaterOrEqual, std::int64_t(2))}),
         {"b", "C"}},
        {NSPredicate::compare("count", Op::Less, 1.5), {"a"}},  // a whole-number attribute against a fraction
        {NSPredicate::andPredicates({}), {"b", "C", "a", "<nil>"}},
        {NSPredicate::orPredicates({}), {}},
    };
    for (const auto& c : cases) EXPECT_EQ(titles(notes(c.predicate)), c.expected) << c.predicate->description();

    // A date a microsecond past the bound is outside it.
    insertNote("late")->setValue("created", at(200.000001));
    // Rounding dates to whole seconds, or even to milliseconds, would wrongly let "late" in.
    EXPECT_EQ(titles(notes(NSPredicate::compare("created", Op::LessOrEqual, at(200)))), (Strings{"C", "a"}));
}

TEST_F(FetchTest, FetchLimitAndCountFollowTheRequest) {
    auto request = notes(NSPredicate::compare("created", Op::GreaterOrEqual, at(100)));
    request.sortDescriptors = {{"created", false}};
    // The note without a date does not pass the bound, which leaves three of the four.
    EXPECT_EQ(ctx().countForFetchRequest(request), 3u);
    request.fetchLimit = 2;
    EXPECT_EQ(titles(request), (Strings{"b", "a"}));
    // The limit caps the count too: three rows match, but 2 is the answer, the same as the number
    // of rows fetched.
    EXPECT_EQ(ctx().countForFetchRequest(request), 2u);
}

TEST_F(FetchTest, RequestsThatDoNotFitTheModelFailWithALogLine) {
    // The capture has to begin before the predicate is built, because equals itself logs the
    // refusal of a decimal.
    SystemLog::startCapture();
    auto decimalValue = NSPredicate::equals("amount", Decimal(5));
    auto lines = SystemLog::captured();
    EXPECT_EQ(lines.size(), 1u) << "a decimal predicate is refused when it is built";
    // A refused predicate is still an object that carries its refusal, so it can be passed on and
    // put inside others, as the list below does.
    ASSERT_TRUE(decimalValue->refusal());

    NSFetchRequest sortedByDecimal = notes();
    sortedByDecimal.sortDescriptors = {{"amount", true}};
    NSFetchRequest sortedByUnknown = notes();
    sortedByUnknown.sortDescriptors = {{"colour", true}};
    // The refused predicate stands alone and under an AND, where the valid title condition must
    // not save the request. The rest are a null part in an OR, values whose type does not fit the
    // attribute, an unknown attribute, and sorts by a decimal and by an unknown key.
    const NSFetchRequest bad[] = {
        notes(decimalValue),
        notes(NSPredicate::andPredicates({NSPredicate::equals("title", std::string("a")), decimalValue})),
        notes(NSPredicate::orPredicates({nullptr})),
        notes(NSPredicate::equals("amount", std::string("5"))),
        notes(NSPredicate::equals("title", std::int64_t(5))),
        notes(NSPredicate::equals("colour", std::string("red"))),
        sortedByDecimal,
        sortedByUnknown,
    };
    for (const auto& request : bad) {
        SystemLog::startCapture();
        // A request without a predicate is named by its first sort key, so an entry added to the
        // list needs one or the other for this message.
        EXPECT_EQ(ctx().executeFetchRequest(request), std::nullopt)
            << (request.predicate ? request.predicate->description() : "sorted by " + request.sortDescriptors[0].key);
        EXPECT_EQ(ctx().countForFetchRequest(request), std::nullopt);
        // Fetch and count share one capture here, and a line from either is enough.
        EXPECT_FALSE(SystemLog::captured().empty());
    }
    SystemLog::stopCapture();
}

TEST_F(FetchTest, AFetchOfValuesReadsTheNamedAttributesOfTheRowsAFetchOfObjectsGives) {
    auto request = notes(NSPredicate::compare("created", Op::GreaterOrEqual, at(100)));
    request.sortDescriptors = {{"created", false}};
    (*ctx().executeFetchRequest(notes(NSPredicate::equals("title", std::string("a")))))[0]->setValue("amount",
                                                                                                  Decimal(7));
    request.propertiesToFetch = {"count", "title", "amount"};  // unsaved changes included
    auto values = ctx().executeValuesFetchRequest(request);
    ASSERT_TRUE(values);
    // The same request serves both fetches, so filter and sort are identical and rows can be
    // paired by index.
    auto objects = *ctx().executeFetchRequest(request);
    ASSERT_EQ(values->size(), objects.size());
    ASSERT_EQ(values->size(), 3u);
    for (std::size_t i = 0; i < objects.size(); ++i) {
        std::vector<NSAttributeValue> expected;
        // The expected values follow the order of propertiesToFetch, which is the order a row of
        // values must keep.
        for (const auto& key : request.propertiesToFetch) expected.push_back(objects[i]->valueForKey(key));
        EXPECT_EQ((*values)[i], expected) << "row " << i;
    }
    // The newest date comes first, so the rows are "b", "a" and "C", and index 1 is "a" with count
    // 1 and the unsaved amount 7. Fixed values catch a mistake that both kinds of fetch might
    // share.
    EXPECT_EQ((*values)[1], (std::vector<NSAttributeValue>{std::int64_t(1), std::string("a"), Decimal(7)}));

    SystemLog::startCapture();
    // Naming no attribute is refused, and so is one unknown name beside a good one. Each refusal
    // logs exactly one line, which makes the 2 expected below.
    for (const auto& properties : {std::vector<std::string>{}, {"title", "colour"}}) {
        request.propertiesToFetch = properties;
        EXPECT_EQ(ctx().executeValuesFetchRequest(request), std::nullopt) << properties.size();
    }
    EXPECT_EQ(SystemLog::captured().size(), 2u);
    SystemLog::stopCapture();
}

// Rides between stops, linked by the stops' codes: "from" and "to" lead to a Stop.
class LinkedFetchTest : public DrivloTest {
protected:
    void SetUp() override {
        DrivloTest::SetUp();
        using T = NSAttributeType;
        // A link gives its name, the entity it leads to, the ride's own key attribute and the
        // attribute it must equal over there. Both entities have "name" and "ratio", so a query
        // that joins them has to say whose column it means.
        NSManagedObjectModel model{"Rides",
                                   {{"Ride",
                                     {{"name", T::String}, {"from_code", T::String}, {"to_code", T::String},
                                      {"ratio", T::Double}},
                                     {},
                                     {{"from", "Stop", "from_code", "code"}, {"to", "Stop", "to_code", "code"}}},
                                    {"Stop", {{"code", T::String}, {"name", T::String}, {"ratio", T::Double}}}}};
        container_ = std::make_shared<NSPersistentContainer>("Rides", model, home());
        ASSERT_FALSE(container_->loadPersistentStores());
        stop("a", "Alder", 1.5);
        stop("b", "Birch", 2.5);
        stop("b", "Birch again", 9);  // the first stored of a code is the one linked
        stop("", "Blank", 0);
        ride("r1", "a", "b", 1);
        ride("r2", "b", "zz", 2);  // to a code no stop has
        ride("r3", "", std::nullopt, 2);
        ride("r4", "a", "a", 3);
    }
    // The store is closed before the base class tears down the environment that holds its folder,
    // the reverse of SetUp.
    void TearDown() override {
        container_->close();
        DrivloTest::TearDown();
    }
    NSManagedObjectContext& ctx() { return *container_->viewContext(); }
    void stop(const std::string& code, const std::string& name, double ratio) {
        ctx().insertNewObjectForEntityForName("Stop", {{"code", code}, {"name", name}, {"ratio", ratio}});
    }
    void ride(const std::string& name, const std::string& from, std::optional<std::string> to, double ratio) {
        // A missing "to" is passed as an empty value, which is not the same as an empty text. Both
        // branches are made NSAttributeValue because the conditional needs one common type.
        ctx().insertNewObjectForEntityForName(
            "Ride", {{"name", name}, {"from_code", from}, {"to_code", to ? NSAttributeValue(*to) : NSAttributeValue()},
                     {"ratio", ratio}});
    }

private:
    std::shared_ptr<NSPersistentContainer> container_;
};

TEST_F(LinkedFetchTest, AFetchOfValuesReadsTheLinkedRowsColumnsBesideItsOwn) {
    NSFetchRequest request{"Ride"};
    // "ratio" and the key column are in both tables: the ride's own are meant.
    request.predicate = NSPredicate::compare("ratio", Op::GreaterOrEqual, 2.0);
    request.sortDescriptors = {{"ratio", false}};
    // A key with a dot goes through the link before it to the attribute after it. "to.code" is
    // read from the stop, not from the ride's to_code: for r2 it is empty, although the ride
    // itself holds "zz".
    request.propertiesToFetch = {"name", "from.name", "to.name", "from.ratio", "ratio", "to.code"};
    const NSAttributeValue none;
    // r1 falls out with ratio 1; r4 leads with 3, and r2 and r3 tie at 2 and stay in insertion
    // order. From code "b", r2 reaches "Birch" with 2.5, the first of the two stops with that
    // code. A link that finds no stop leaves its columns empty but keeps the ride.
    const std::vector<std::vector<NSAttributeValue>> expected = {
        {std::string("r4"), std::string("Alder"), std::string("Alder"), 1.5, 3.0, std::string("a")},
        {std::string("r2"), std::string("Birch"), none, 2.5, 2.0, none},
        // An empty code is a code like any other; a missing one leads nowhere.
        {std::string("r3"), std::string("Blank"), none, 0.0, 2.0, none},
    };
    // The same rows must come back from pending data and again once it is saved.
    for (bool saved : {false, true}) {
        if (saved) {
            ASSERT_FALSE(ctx().save());
        }
        EXPECT_EQ(ctx().executeValuesFetchRequest(request), expected) << (saved ? "saved" : "unsaved");
    }
}

TEST_F(LinkedFetchTest, KeysThatLeadNowhereAreRefusedWithALogLine) {
    SystemLog::startCapture();
    // In turn: an unknown link, a known link with an unknown attribute, nothing after the dot,
    // nothing before it, and a plain attribute used as if it were a link.
    for (const std::string key : {"via.name", "from.colour", "from.", ".name", "name.from"}) {
        NSFetchRequest request{"Ride"};
        // "name" alone would be fine, so this shows that one bad key refuses the whole request.
        request.propertiesToFetch = {"name", key};
        EXPECT_EQ(ctx().executeValuesFetchRequest(request), std::nullopt) << key;
    }
    // Five keys with one line each; a refusal must not be logged twice.
    EXPECT_EQ(SystemLog::captured().size(), 5u);
    SystemLog::stopCapture();
}

TEST(NSPredicateDescription, ReadsLikeTheConditionItHolds) {
    auto p = NSPredicate::andPredicates(
        {NSPredicate::equals("t_id", std::string("tdr-1")),
         NSPredicate::compare("start_date", Op::GreaterOrEqual, NSDate::dateWithTimeIntervalSince1970(1710504000)),
         NSPredicate::orPredicates({NSPredicate::equals("is_on", true),
                                    NSPredicate::compare("n", Op::NotEqual, std::monostate{})})});
    // Each part of a compound predicate gets its own parentheses, so the nested OR stays readable
    // inside the AND. Texts are quoted, true reads YES and an empty value nil. The date is written
    // in UTC: 1710504000 is 19797 days and 43200 seconds after the start of 1970, which is noon on
    // 15 March 2024.
    EXPECT_EQ(p->description(),
              "(t_id == \"tdr-1\") AND (start_date >= 2024-03-15 12:00:00 +0000) AND ((is_on == YES) OR (n != nil))");
}
}  // namespace
