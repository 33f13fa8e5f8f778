/*
 * Checks the search for places from the provider up to the suggestions under a text field. The
 * first tests let WebPlaceSearchProvider talk to a loopback server whose replies they choose, and
 * look at the parsed places, the errors and the timeout. The later ones put a scripted provider
 * under MKLocalSearchCompleter and answer its requests by hand, late, twice or not at all.
 * PlaceSearch holds the one provider in use, so each fixture sets its own in SetUp. Requests and
 * answers pass through the main run loop, which the tests have to advance before they look at a
 * result.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/maps/CLGeocoder.h"
#include "platform/maps/MKDirections.h"
#include "platform/maps/MKLocalSearchCompleter.h"
#include "platform/maps/PlaceSearch.h"
#include "platform/maps/WebPlaceSearchProvider.h"
#include "platform/net/NSURLSession.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestEnvironment.h"

namespace {

// Every completion a search made, as it arrived.
struct Outcomes {
    // Counted separately, because a second completion would overwrite the results and the error of
    // the first without a trace.
    int calls = 0;
    std::vector<PlaceSearchResult> results;
    std::shared_ptr<NSError> error;
};

// Runs searches against a server on this machine. server_ is a member, so it exists before SetUp
// asks for its base URL.
class WebPlaceSearchTest : public DrivloTest {
protected:
    void SetUp() override {
        DrivloTest::SetUp();
        PlaceSearch::setProvider(std::make_shared<WebPlaceSearchProvider>(server_.baseURL()));
    }
    void TearDown() override {
        // Held replies are let go first; settle() then runs what they bring while the base class's
        // environment still stands.
        server_.release();
        settle();
        DrivloTest::TearDown();
    }

    // Starts a search and returns before its reply is handled. The callback shares ownership of
    // the outcome, so a reply that comes after the test has dropped it still writes into live
    // memory.
    std::shared_ptr<Outcomes> search(const std::string& query) {
        auto outcomes = std::make_shared<Outcomes>();
        PlaceSearch::search(query, [outcomes](std::vector<PlaceSearchResult> results, std::shared_ptr<NSError> error) {
            ++outcomes->calls;
            outcomes->results = std::move(results);
            outcomes->error = std::move(error);
        });
        RunLoop::main().advance(0);  // the request leaves from the main run loop
        return outcomes;
    }
    // Lets every request finish and runs what the replies handed to the main run loop.
    static void settle() {
        // The order matters: replies hand their work to the main run loop, so running the loop
        // before the session is idle could miss some.
        NSURLSession::sharedSession()->waitUntilIdle();
        RunLoop::main().runUntilIdle();
    }

    LoopbackServer server_;
};

// Two usable places and two that are not. The first gives its position as texts, the second as
// numbers, with an empty name and the phone under another key. The third has a latitude that is no
// number, the fourth one beyond 90.
constexpr const char* kTwoPlaces = R"([
  {"lat": "39.7817", "lon": "-89.6501", "name": "Main St",
   "display_name": "Main St, Springfield, Illinois, United States", "extratags": {"phone": "+1 217 555 0100"}},
  {"lat": 40.0, "lon": -89.0, "name": "", "display_name": "12 Oak Ave, Decatur",
   "extratags": {"contact:phone": "+1 217 555 0199"}},
  {"lat": "north", "lon": "-89.0", "name": "No position", "display_name": "Nowhere"},
  {"lat": "95", "lon": "-89.0", "name": "Off the globe", "display_name": "Off the globe"}
])";

TEST_F(WebPlaceSearchTest, AGoodReplyGivesItsLocatedPlacesOnceWithNameAddressAndPhone) {
    server_.reply("/search", 200, kTwoPlaces);
    auto outcome = search("Main St & 5th");
    settle();

    ASSERT_EQ(outcome->calls, 1);
    EXPECT_EQ(outcome->error, nullptr);
    ASSERT_EQ(outcome->results.size(), 2u) << "places without a valid position are left out";
    EXPECT_EQ(outcome->results[0].title, "Main St");
    // The address without its leading part, which is already the title.
    EXPECT_EQ(outcome->results[0].subtitle, "Springfield, Illinois, United States");
    EXPECT_EQ(outcome->results[0].phoneNumber, "+1 217 555 0100");
    EXPECT_DOUBLE_EQ(outcome->results[0].coordinate->latitude, 39.7817);
    EXPECT_DOUBLE_EQ(outcome->results[0].coordinate->longitude, -89.6501);
    EXPECT_EQ(outcome->results[1].title, "12 Oak Ave") << "no name: the address's first part";
    EXPECT_EQ(outcome->results[1].subtitle, "Decatur");
    EXPECT_EQ(outcome->results[1].phoneNumber, "+1 217 555 0199");
    EXPECT_EQ(outcome->results[1].formattedAddress(), "12 Oak Ave, Decatur");

    const auto requests = server_.requests();
    ASSERT_EQ(requests.size(), 1u);
    // The ampersand must be escaped in the URL: sent as it is, it would end the parameter after
    // "Main St ".
    EXPECT_EQ(requests[0].params.find("q")->second, "Main St & 5th");
    EXPECT_EQ(requests[0].params.find("format")->second, "jsonv2");
}

// Only a place with a name of its own is one: a town, a street or a bare
// address names where something is, not what it is.
TEST(WebPlaceSearchReply, APlaceIsNamedOnlyWhenItsNameIsItsOwn) {
    struct Case {
        const char* what;
        const char* category;
        const char* name;
        bool named;
    };
    // "Corner Cafe" stands here with and without a category, so the category alone makes the
    // difference; "shop" stands with and without a name for the same reason.
    const std::vector<Case> cases = {
        {"a cafe", "amenity", "Corner Cafe", true},
        {"a shop", "shop", "Tyre World", true},
        {"a town", "place", "Chatham", false},
        {"a county", "boundary", "Kent", false},
        {"a street", "highway", "Main St", false},
        {"a house number", "place", "", false},
        {"a business without a name", "shop", "", false},
        {"no category given", nullptr, "Corner Cafe", false},
    };
    for (const auto& c : cases) {
        nlohmann::json item = {{"lat", "51.37"}, {"lon", "0.52"}, {"name", c.name}, {"display_name", "1 High St, Chatham"}};
        // With no category the key is absent from the reply, not present and null.
        if (c.category) item["category"] = c.category;
        const auto places = WebPlaceSearchProvider::parseReply(nlohmann::json::array({item}).dump());
        // A place without a name of its own is still returned; only its namedPlace flag differs.
        ASSERT_EQ(places.size(), 1u) << c.what;
        EXPECT_EQ(places[0].namedPlace, c.named) << c.what;
    }
}

TEST_F(WebPlaceSearchTest, FailingAndMalformedRepliesCompleteOnceWithAnErrorAndNoPlaces) {
    struct Case {
        const char* what;
        int status;
        std::string body;
        long code;
    };
    // The throttled case has a body that would parse as an empty list, so the status has to be
    // judged before the body.
    const std::vector<Case> cases = {
        {"a server failure", 500, "oops", MKErrorServerFailure},
        {"throttled", 429, "[]", MKErrorLoadingThrottled},
        {"not JSON", 200, "<html>busy</html>", MKErrorServerFailure},
        {"JSON, but not a list", 200, R"({"error": "bad query"})", MKErrorServerFailure},
        {"cut short", 200, R"([{"lat": "39.78", "lon)", MKErrorServerFailure},
    };
    for (const auto& c : cases) {
        // Replaces the reply of the round before. Each round settles before the next begins, so no
        // reply reaches the wrong case.
        server_.reply("/search", c.status, c.body);
        auto outcome = search("Main");
        settle();
        EXPECT_EQ(outcome->calls, 1) << c.what;
        EXPECT_TRUE(outcome->results.empty()) << c.what;
        ASSERT_NE(outcome->error, nullptr) << c.what;
        EXPECT_EQ(outcome->error->domain(), MKErrorDomain) << c.what;
        EXPECT_EQ(outcome->error->code(), c.code) << c.what;
    }
    server_.reply("/search", 200, "[]");
    auto empty = search("Nowhere at all");
    settle();
    EXPECT_EQ(empty->calls, 1);
    EXPECT_EQ(empty->error, nullptr) << "an empty list is an answer, not a failure";
}

TEST_F(WebPlaceSearchTest, AServiceThatCannotBeReachedIsAFailure) {
    // Replaces the provider from SetUp with one for a local port where nothing is expected to
    // listen. The error then carries the URL domain, while replies that arrive but are no good
    // carry the map domain.
    PlaceSearch::setProvider(std::make_shared<WebPlaceSearchProvider>("http://127.0.0.1:1"));
    auto outcome = search("Main");
    settle();
    EXPECT_EQ(outcome->calls, 1);
    ASSERT_NE(outcome->error, nullptr);
    EXPECT_EQ(outcome->error->domain(), NSURLErrorDomain);
}

TEST_F(WebPlaceSearchTest, ASlowReplyTimesOutOnTheClockAndItsLateAnswerIsDropped) {
    server_.reply("/search", 200, kTwoPlaces);
    // The server has a good reply ready but keeps it until release(), so only the clock can
    // complete the search.
    server_.hold("/search");
    auto outcome = search("Main");
    // Up to one second before the limit nothing may happen, and the last second brings the
    // timeout. The run loop's clock is moved by hand, so no real time has to pass.
    RunLoop::main().advance(PlaceSearch::kRequestTimeout - 1);
    EXPECT_EQ(outcome->calls, 0);
    RunLoop::main().advance(1);
    ASSERT_EQ(outcome->calls, 1);
    ASSERT_NE(outcome->error, nullptr);
    EXPECT_EQ(outcome->error->code(), NSURLErrorTimedOut);

    server_.release();
    settle();
    EXPECT_EQ(outcome->calls, 1) << "the reply that came after the timeout is dropped";
    EXPECT_TRUE(outcome->results.empty());
}

// A provider answering by hand: late, twice, or in another order than asked.
class ScriptedProvider : public PlaceSearchProvider {
public:
    // Only stores the callback. The answer at an index belongs to the query at the same index,
    // which lets a test choose the order of the replies.
    void searchPlaces(const std::string& query, PlaceSearchAnswer answer) override {
        queries.push_back(query);
        answers.push_back(std::move(answer));
    }
    std::vector<std::string> queries;
    std::vector<PlaceSearchAnswer> answers;
};

class CompleterDelegate : public MKLocalSearchCompleterDelegate {
public:
    // Takes the completer's list as it stands at the update, replacing the titles of the update
    // before.
    void completerDidUpdateResults(MKLocalSearchCompleter& completer) override {
        ++updates;
        titles.clear();
        for (const auto& r : completer.results()) titles.push_back(r.title);
    }
    void didFailWithError(MKLocalSearchCompleter&, const std::shared_ptr<NSError>& error) override {
        failures.push_back(error);
    }
    int updates = 0;
    std::vector<std::string> titles;
    std::vector<std::shared_ptr<NSError>> failures;
};

// A completer whose provider and delegate the fixture also holds, so a test can answer requests
// and see what the delegate was told.
class SearchCompleterTest : public DrivloTest {
protected:
    void SetUp() override {
        DrivloTest::SetUp();
        PlaceSearch::setProvider(provider_);
        completer_->setDelegate(delegate_);
    }
    // Places differ only in title and latitude; subtitle, longitude and the empty phone number are
    // the same for all.
    static PlaceSearchResult place(std::string title, double latitude) {
        return {std::move(title), "Springfield", CLLocationCoordinate2D{latitude, -89.65}, ""};
    }

    std::shared_ptr<ScriptedProvider> provider_ = std::make_shared<ScriptedProvider>();
    std::shared_ptr<CompleterDelegate> delegate_ = std::make_shared<CompleterDelegate>();
    std::shared_ptr<MKLocalSearchCompleter> completer_ = std::make_shared<MKLocalSearchCompleter>();
};

TEST_F(SearchCompleterTest, OnlyTheLatestFragmentsAnswerIsShownAndEachAnswerCountsOnce) {
    // Both fragments are set before the loop runs, and each still reaches the provider: the
    // completer drops outdated answers, not the questions.
    completer_->setQueryFragment("Ma");
    completer_->setQueryFragment("Main");
    RunLoop::main().advance(0);
    ASSERT_EQ(provider_->queries, (std::vector<std::string>{"Ma", "Main"}));

    provider_->answers[1]({place("Main St", 39.78)}, nullptr);
    provider_->answers[1]({place("Twice", 39.70)}, nullptr);  // a provider that answers twice
    RunLoop::main().advance(0);
    // One update for two calls of the same callback, with the titles of the first call.
    EXPECT_EQ(delegate_->updates, 1);
    EXPECT_EQ(delegate_->titles, std::vector<std::string>{"Main St"});
    EXPECT_FALSE(completer_->isSearching());

    // By now the newer answer is shown; accepting this one would replace "Main St" with a
    // suggestion for text no longer typed.
    provider_->answers[0]({place("Mason Ave", 39.70)}, nullptr);  // the older fragment answers late
    RunLoop::main().advance(0);
    EXPECT_EQ(delegate_->updates, 1);
    EXPECT_EQ(completer_->results().size(), 1u);
    EXPECT_EQ(completer_->results()[0].title, "Main St");
}

TEST_F(SearchCompleterTest, AFailureKeepsTheSuggestionsAndASilentProviderTimesOut) {
    completer_->setQueryFragment("Main");
    RunLoop::main().advance(0);
    provider_->answers[0]({place("Main St", 39.78)}, nullptr);
    RunLoop::main().advance(0);

    completer_->setQueryFragment("Main S");
    RunLoop::main().advance(0);
    // The failure comes with an empty list, which must not be taken for new results: "Main St"
    // from the first answer stays.
    provider_->answers[1]({}, NSError::errorWithDomain(MKErrorDomain, MKErrorServerFailure, "down"));
    RunLoop::main().advance(0);
    ASSERT_EQ(delegate_->failures.size(), 1u);
    EXPECT_EQ(completer_->results().size(), 1u) << "a failure leaves the suggestions";

    completer_->setQueryFragment("Main St");  // never answered
    // One step both sends the request and reaches its limit. The provider never calls back, so the
    // timeout has to come from the search itself.
    RunLoop::main().advance(PlaceSearch::kRequestTimeout);
    ASSERT_EQ(delegate_->failures.size(), 2u);
    EXPECT_EQ(delegate_->failures[1]->code(), NSURLErrorTimedOut);
}

TEST_F(SearchCompleterTest, APlaceTheSearchFoundGeocodesBackToWhereItWasFound) {
    completer_->setQueryFragment("Main");
    RunLoop::main().advance(0);
    provider_->answers[0]({place("Main St", 39.78)}, nullptr);
    RunLoop::main().advance(0);

    std::vector<std::shared_ptr<CLPlacemark>> found;
    // The text is the found place's title and subtitle joined by a comma. The test gives the
    // provider no second answer, so the position has to come from the earlier search.
    CLGeocoder().geocodeAddressString("Main St, Springfield",
                                      [&](auto placemarks, auto) { found = std::move(placemarks); });
    RunLoop::main().advance(0);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_DOUBLE_EQ(found[0]->location->coordinate().latitude, 39.78);
    EXPECT_DOUBLE_EQ(found[0]->location->coordinate().longitude, -89.65);
}

}  // namespace
