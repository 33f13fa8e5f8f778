/*
 * Checks that objects survive a trip through NSKeyedArchiver and NSKeyedUnarchiver, and that data
 * which does not fit gives nothing. A record writes its fields to an NSCoder under text keys, the
 * archiver turns them into JSON bytes with a format name, version and class names, and a factory
 * passed to the unarchiver builds the record again from a coder. The two record types hold text,
 * numbers, dates, nested objects and lists, so one sample trip covers these kinds together.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/foundation/NSKeyedArchiver.h"

namespace {
// A stop with an optional latitude. An unset latitude writes no key, and the missing key is what
// reads back as unset.
struct StopRecord : NSCoding {
    std::string name;
    std::optional<Decimal> latitude;

    // This name is stored beside the fields as "class", so changing it makes older archives of the
    // record unreadable.
    std::string className() const override { return "StopRecord"; }
    void encodeWithCoder(NSCoder& coder) const override {
        coder.encodeString("name", name);
        if (latitude) coder.encodeDecimal("latitude", *latitude);
    }
    // Accepts whatever fields it finds: an unreadable name becomes empty and an unreadable
    // latitude stays unset, so a stop is not refused over its fields.
    static std::shared_ptr<StopRecord> initWithCoder(const NSCoder& coder) {
        auto stop = std::make_shared<StopRecord>();
        stop->name = coder.decodeString("name").value_or("");
        stop->latitude = coder.decodeDecimal("latitude");
        return stop;
    }
};

// A trip can hold further trips in legs, so encoding and decoding call themselves for nested ones.
struct TripRecord : NSCoding {
    std::string identifier;
    std::optional<NSDate> start;
    std::optional<Decimal> distance;
    std::int64_t count = 0;
    bool business = false;
    double rate = 0;
    std::shared_ptr<StopRecord> origin;
    std::vector<std::shared_ptr<StopRecord>> stops;
    std::vector<std::shared_ptr<TripRecord>> legs;

    std::string className() const override { return "TripRecord"; }
    void encodeWithCoder(NSCoder& coder) const override {
        coder.encodeString("identifier", identifier);
        // Optional fields are written only when set; the plain ones below go in with their default
        // values too.
        if (start) coder.encodeDate("start", *start);
        if (distance) coder.encodeDecimal("distance", *distance);
        coder.encodeInteger("count", count);
        coder.encodeBool("business", business);
        coder.encodeDouble("rate", rate);
        if (origin) coder.encodeObject("origin", *origin);
        coder.encodeArray("stops", stops);
        coder.encodeArray("legs", legs);
    }
    // A trip without an identifier or with unreadable stops is not a trip.
    static std::shared_ptr<TripRecord> initWithCoder(const NSCoder& coder) {
        auto trip = std::make_shared<TripRecord>();
        auto identifier = coder.decodeString("identifier");
        auto stops = coder.decodeArray<StopRecord>("stops", StopRecord::initWithCoder);
        auto legs = coder.decodeArray<TripRecord>("legs", TripRecord::initWithCoder);
        // An unreadable list arrives as an empty optional, not as an empty list. Returning null
        // here makes a damaged leg fail its parent's legs as well, and so the whole trip up to the
        // root.
        if (!identifier || !stops || !legs) return nullptr;
        trip->identifier = *identifier;
        trip->start = coder.decodeDate("start");
        trip->distance = coder.decodeDecimal("distance");
        // The fallback of -1 differs from the field's default of 0, so a lost count can be told
        // from one archived as zero. The rate does the same.
        trip->count = coder.decodeInteger("count").value_or(-1);
        trip->business = coder.decodeBool("business").value_or(false);
        trip->rate = coder.decodeDouble("rate").value_or(-1);
        // An origin that is absent or unreadable just stays null and does not refuse the trip,
        // unlike stops and legs.
        trip->origin = coder.decodeObject<StopRecord>("origin", StopRecord::initWithCoder);
        trip->stops = *stops;
        trip->legs = *legs;
        return trip;
    }
};

// Without a latitude text the field stays unset, which gives the tests a stop that has none.
std::shared_ptr<StopRecord> stop(std::string name, const char* latitude = nullptr) {
    auto s = std::make_shared<StopRecord>();
    s->name = std::move(name);
    if (latitude) s->latitude = Decimal::fromString(latitude);
    return s;
}

std::shared_ptr<TripRecord> sampleTrip() {
    auto trip = std::make_shared<TripRecord>();
    // The two accented letters are written as UTF-8 bytes, so the round trip covers text outside
    // ASCII.
    trip->identifier = "tdr-\xC3\xA9t\xC3\xA9";
    // 0.125 is exact in binary, so the start can later be compared for equality.
    trip->start = NSDate::dateWithTimeIntervalSince1970(1710504000.125);
    // These 18 digits are more than a double is sure to keep, so the decimal must not pass through
    // one.
    trip->distance = Decimal::fromString("123456789.987654321");
    // The lowest 64-bit integer has no positive counterpart, so a reader that parses the digits
    // first and negates afterwards would overflow.
    trip->count = std::numeric_limits<std::int64_t>::min();
    trip->business = true;
    trip->rate = 0.655;
    trip->origin = stop("Home", "51.5007292");
    trip->stops = {stop("Office", "-0.1246254"), stop("Depot")};
    // The leg leaves start, distance and origin unset, to show that absent fields stay absent one
    // level down.
    auto leg = std::make_shared<TripRecord>();
    leg->identifier = "leg";
    leg->stops = {stop("Inner")};
    trip->legs = {leg};
    return trip;
}

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Gives the function its full factory type, from which the unarchiver's template argument can be
// deduced. A bare function needs the type spelled out, as the Node calls below do.
NSCodingFactory<TripRecord> tripFactory() { return TripRecord::initWithCoder; }
NSCodingFactory<StopRecord> stopFactory() { return StopRecord::initWithCoder; }
}  // namespace

TEST(NSKeyedArchiver, ObjectRoundTripKeepsEveryKindAndNesting) {
    const auto original = sampleTrip();
    auto back = NSKeyedUnarchiver::unarchiveObjectWithData(NSKeyedArchiver::archivedDataWithRootObject(*original),
                                                           tripFactory());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->identifier, original->identifier);
    EXPECT_EQ(back->start, original->start);
    EXPECT_EQ(back->distance->stringValue(), "123456789.987654321");
    EXPECT_EQ(back->count, std::numeric_limits<std::int64_t>::min());
    EXPECT_TRUE(back->business);
    EXPECT_EQ(back->rate, 0.655);
    ASSERT_TRUE(back->origin);
    // If the latitude was lost, dereferencing it here is undefined, so this relies on the stop
    // having been decoded whole.
    EXPECT_EQ(back->origin->latitude->stringValue(), "51.5007292");
    ASSERT_EQ(back->stops.size(), 2u);
    EXPECT_EQ(back->stops[0]->name, "Office");
    EXPECT_EQ(back->stops[0]->latitude->stringValue(), "-0.1246254");
    EXPECT_FALSE(back->stops[1]->latitude);
    ASSERT_EQ(back->legs.size(), 1u);
    EXPECT_EQ(back->legs[0]->identifier, "leg");
    EXPECT_FALSE(back->legs[0]->origin);
    EXPECT_FALSE(back->legs[0]->start);
    ASSERT_EQ(back->legs[0]->stops.size(), 1u);
    EXPECT_EQ(back->legs[0]->stops[0]->name, "Inner");
}

TEST(NSKeyedArchiver, ArrayRoundTripKeepsOrderAndEmptiness) {
    // The null sits in the middle to show that the list closes up in order: the trip at index 2
    // comes back at index 1.
    std::vector<std::shared_ptr<TripRecord>> trips = {sampleTrip(), nullptr, sampleTrip()};
    trips[2]->identifier = "second";
    auto back = NSKeyedUnarchiver::unarchiveArrayWithData(NSKeyedArchiver::archivedDataWithRootArray(trips),
                                                          tripFactory());
    ASSERT_TRUE(back);
    // A null entry cannot be archived and is left out.
    ASSERT_EQ(back->size(), 2u);
    EXPECT_EQ((*back)[0]->identifier, trips[0]->identifier);
    EXPECT_EQ((*back)[1]->identifier, "second");

    auto empty = NSKeyedUnarchiver::unarchiveArrayWithData(
        NSKeyedArchiver::archivedDataWithRootArray(std::vector<std::shared_ptr<TripRecord>>{}), tripFactory());
    // An empty list is a successful result holding no elements; a failure would be an empty
    // optional.
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

// JSON has no number for infinity or NaN, so the archive needs some other way to hold them.
TEST(NSKeyedArchiver, NonFiniteDoublesReadBackUnchanged) {
    struct Numbers : NSCoding {
        std::string className() const override { return "Numbers"; }
        void encodeWithCoder(NSCoder& c) const override {
            c.encodeDouble("inf", std::numeric_limits<double>::infinity());
            c.encodeDouble("nan", std::numeric_limits<double>::quiet_NaN());
        }
    };
    std::optional<double> inf, nan;
    // Numbers has no fields of its own, so the factory hands the decoded values out through
    // captured variables.
    NSCodingFactory<Numbers> read = [&](const NSCoder& c) {
        inf = c.decodeDouble("inf");
        nan = c.decodeDouble("nan");
        return std::make_shared<Numbers>();
    };
    ASSERT_TRUE(NSKeyedUnarchiver::unarchiveObjectWithData(NSKeyedArchiver::archivedDataWithRootObject(Numbers{}), read));
    EXPECT_EQ(inf, std::numeric_limits<double>::infinity());
    ASSERT_TRUE(nan);
    // NaN is not equal even to itself, so it is tested with isnan.
    EXPECT_TRUE(std::isnan(*nan));
}

TEST(NSKeyedArchiver, WrongKindOrMissingKeyDecodesAsNothing) {
    const auto data = NSKeyedArchiver::archivedDataWithRootObject(*sampleTrip());
    bool checked = false;
    // The checks run inside a factory because that is where the decoder is handed out. Kinds are
    // not converted into one another: the integer count does not read as a double, nor the list of
    // stops as an object.
    NSCodingFactory<TripRecord> probe = [&](const NSCoder& c) {
        EXPECT_TRUE(c.containsValueForKey("count"));
        EXPECT_FALSE(c.decodeString("count"));
        EXPECT_FALSE(c.decodeDouble("count"));
        EXPECT_FALSE(c.decodeInteger("identifier"));
        EXPECT_FALSE(c.decodeDecimal("identifier"));
        EXPECT_FALSE(c.decodeDate("rate"));
        EXPECT_FALSE(c.decodeBool("missing"));
        EXPECT_FALSE(c.containsValueForKey("missing"));
        EXPECT_FALSE(c.decodeObject<StopRecord>("stops", StopRecord::initWithCoder));
        EXPECT_FALSE(c.decodeArray<StopRecord>("origin", StopRecord::initWithCoder));
        checked = true;
        // Returns a trip so that the class matches and the archive is accepted; failed field reads
        // alone do not refuse it.
        return std::make_shared<TripRecord>();
    };
    EXPECT_TRUE(NSKeyedUnarchiver::unarchiveObjectWithData(data, probe));
    // Without this flag the test would pass even if the factory had not run and nothing had been
    // checked.
    EXPECT_TRUE(checked);
}

TEST(NSKeyedArchiver, AnotherClassGivesNothing) {
    const auto stopData = NSKeyedArchiver::archivedDataWithRootObject(*stop("Office"));
    EXPECT_FALSE(NSKeyedUnarchiver::unarchiveObjectWithData(stopData, tripFactory()));

    // A factory that builds a trip from a stop's archive is still refused.
    NSCodingFactory<TripRecord> lenient = [](const NSCoder&) { return std::make_shared<TripRecord>(); };
    EXPECT_FALSE(NSKeyedUnarchiver::unarchiveObjectWithData(stopData, lenient));

    // One stranger in a nested list spoils the list.
    struct Impostor : TripRecord {
        std::string className() const override { return "ImpostorRecord"; }
    };
    auto trip = sampleTrip();
    trip->legs.push_back(std::make_shared<Impostor>());
    trip->legs.back()->identifier = "x";
    EXPECT_FALSE(NSKeyedUnarchiver::unarchiveObjectWithData(NSKeyedArchiver::archivedDataWithRootObject(*trip),
                                                            tripFactory()));
}

// An object is not taken for a list of one, nor a list of one for its element.
TEST(NSKeyedArchiver, RootKindMustMatch) {
    const auto objectData = NSKeyedArchiver::archivedDataWithRootObject(*sampleTrip());
    const auto arrayData =
        NSKeyedArchiver::archivedDataWithRootArray(std::vector<std::shared_ptr<TripRecord>>{sampleTrip()});
    EXPECT_FALSE(NSKeyedUnarchiver::unarchiveArrayWithData(objectData, tripFactory()));
    EXPECT_FALSE(NSKeyedUnarchiver::unarchiveObjectWithData(arrayData, tripFactory()));
}

TEST(NSKeyedArchiver, MalformedDataGivesNothing) {
    const auto good = NSKeyedArchiver::archivedDataWithRootObject(*stop("Office", "1.5"));
    const std::string goodText(good.begin(), good.end());
    // The inputs fail at successive stages: bytes that are not JSON, a good archive cut in half, a
    // missing root, an unknown format or version, and then a class, fields or root of the wrong
    // shape. The length of 3 keeps the leading null byte in the third text.
    const std::vector<std::string> inputs = {
        "",
        "not json",
        std::string("\x00\xFF\xFE", 3),
        goodText.substr(0, goodText.size() / 2),
        "{}",
        "[]",
        R"({"format": "drivlo.keyed-archive", "version": 1})",
        R"({"format": "other", "version": 1, "root": {"class": "StopRecord", "fields": {}}})",
        R"({"format": "drivlo.keyed-archive", "version": 99, "root": {"class": "StopRecord", "fields": {}}})",
        R"({"format": "drivlo.keyed-archive", "version": 1, "root": {"class": 7, "fields": {}}})",
        R"({"format": "drivlo.keyed-archive", "version": 1, "root": {"class": "StopRecord", "fields": []}})",
        R"({"format": "drivlo.keyed-archive", "version": 1, "root": {"class": "StopRecord"}})",
        R"({"format": "drivlo.keyed-archive", "version": 1, "root": [1, 2]})",
    };
    for (const auto& text : inputs) {
        EXPECT_FALSE(NSKeyedUnarchiver::unarchiveObjectWithData(bytesOf(text), stopFactory())) << text;
        // Both entry points get the same inputs, so the list root [1, 2] also tests elements that
        // are not objects.
        EXPECT_FALSE(NSKeyedUnarchiver::unarchiveArrayWithData(bytesOf(text), stopFactory())) << text;
    }
    // Values of the wrong shape inside a sound archive read as missing.
    auto odd = NSKeyedUnarchiver::unarchiveObjectWithData(
        bytesOf(R"({"format": "drivlo.keyed-archive", "version": 1, "root": {"class": "StopRecord", "fields":
            {"name": {"type": "string", "value": 5}, "latitude": {"type": "decimal", "value": "1,5"}}}})"),
        stopFactory());
    // The object itself is accepted. The number 5 is no string, so the name falls back to "", and
    // "1,5" is no decimal, so the latitude stays unset.
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->name, "");
    EXPECT_FALSE(odd->latitude);
}

TEST(NSKeyedArchiver, HostileNestingIsRefusedWithoutExhaustingTheStack) {
    struct Node : NSCoding {
        std::shared_ptr<Node> child;
        std::string className() const override { return "Node"; }
        void encodeWithCoder(NSCoder& c) const override {
            // The last node writes no key, which is how a reader knows that the chain ends there.
            if (child) c.encodeObject("child", *child);
        }
        static std::shared_ptr<Node> initWithCoder(const NSCoder& c) {
            auto n = std::make_shared<Node>();
            // Tells a child that is absent from one that is present but unreadable. The second
            // gives null, which passes up through each parent; otherwise a broken chain would read
            // back as a shorter one.
            if (c.containsValueForKey("child") && !(n->child = c.decodeObject<Node>("child", initWithCoder)))
                return nullptr;
            return n;
        }
    };
    std::string text = R"({"format": "drivlo.keyed-archive", "version": 1, "root": )";
    const int depth = 5000;
    for (int i = 0; i < depth; ++i) text += R"({"class": "Node", "fields": {"child": {"type": "object", "value": )";
    text += R"({"class": "Node", "fields": {}})";
    for (int i = 0; i < depth; ++i) text += "}}}}";
    text += "}";
    EXPECT_FALSE(NSKeyedUnarchiver::unarchiveObjectWithData<Node>(bytesOf(text), Node::initWithCoder));

    // Ordinary nesting still reads back.
    Node root;
    Node* tail = &root;
    // Hangs a new node on the tail and steps down to it, ten times. The raw pointer stays valid
    // because the parent's shared pointer owns the node.
    for (int i = 0; i < 10; ++i) tail = (tail->child = std::make_shared<Node>()).get();
    EXPECT_TRUE(NSKeyedUnarchiver::unarchiveObjectWithData<Node>(NSKeyedArchiver::archivedDataWithRootObject(root),
                                                                 Node::initWithCoder));
}
