/*
 * Checks that a directions request is answered once, with a route or with an error, whether the
 * provider succeeds, fails, stays silent or is not set at all. Requests built by the fixture
 * report to a shared handler that appends to answers_, and the tests move the main run loop's
 * clock by hand. The provider is static state of MKDirections, so within a test it stays in force
 * for later requests until it is replaced.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/maps/FakeDirectionsProvider.h"
#include "platform/maps/MKDirections.h"
#include "tests/support/TestEnvironment.h"

namespace {

struct Answer {
    std::shared_ptr<MKDirectionsResponse> response;
    std::shared_ptr<NSError> error;
};

class MKDirectionsTest : public DrivloTest {
protected:
    // Without a destination the request is incomplete, which the last step of the second test uses
    // to get an error.
    std::shared_ptr<MKDirectionsRequest> drive(bool withDestination = true) {
        auto request = std::make_shared<MKDirectionsRequest>();
        request->source = MKMapItem::mapItemWithPlacemark(MKPlacemark::placemarkWithCoordinate({40.0, -74.0}));
        if (withDestination)
            request->destination = MKMapItem::mapItemWithPlacemark(MKPlacemark::placemarkWithCoordinate({40.1, -74.1}));
        request->transportType = MKDirectionsTransportTypeAutomobile;
        return request;
    }

    std::vector<Answer> answers_;
    // Captures the fixture, so the run loop must deliver the answers while the test is still
    // running.
    MKDirectionsHandler record_ = [this](auto response, auto error) { answers_.push_back({response, error}); };
};

TEST_F(MKDirectionsTest, AnswersOnceWithTheProvidersRouteOrError) {
    struct Case {
        const char* name;
        std::optional<double> distance;
        long errorCode;
        long expectedError;  // 0: a route of `distance`
    };
    // The throttled case sets both a distance and an error code: the error must win and no
    // response may come with it.
    for (const Case& c : {Case{"route", 12345.6, 0, 0}, Case{"no route", std::nullopt, 0, MKErrorDirectionsNotFound},
                          Case{"throttled", 10.0, MKErrorLoadingThrottled, MKErrorLoadingThrottled}}) {
        SCOPED_TRACE(c.name);
        answers_.clear();
        // A new provider for each case keeps its request count from including earlier cases.
        auto fake = std::make_shared<FakeDirectionsProvider>();
        fake->distance = c.distance;
        fake->errorCode = c.errorCode;
        // The delay holds the request open, so isCalculating can be seen true before the clock
        // moves and false after the answer.
        fake->latency = 2;
        MKDirections::setProvider(fake);
        MKDirections directions(drive());
        directions.calculateDirectionsWithCompletionHandler(record_);
        EXPECT_TRUE(directions.isCalculating());
        // Runs beyond the timeout as well as the latency, so a second answer from the timer would
        // break the count below.
        RunLoop::main().advance(MKDirections::kRequestTimeout + 1);
        EXPECT_FALSE(directions.isCalculating());
        ASSERT_EQ(answers_.size(), 1u);
        ASSERT_EQ(fake->requests().size(), 1u);
        EXPECT_EQ(fake->requests()[0].transportType, MKDirectionsTransportTypeAutomobile);
        if (c.expectedError == 0) {
            ASSERT_NE(answers_[0].response, nullptr);
            EXPECT_DOUBLE_EQ(answers_[0].response->routes.at(0)->distance, *c.distance);
        } else {
            EXPECT_EQ(answers_[0].response, nullptr);
            ASSERT_NE(answers_[0].error, nullptr);
            EXPECT_EQ(answers_[0].error->domain(), MKErrorDomain);
            EXPECT_EQ(answers_[0].error->code(), c.expectedError);
        }
    }
}

TEST_F(MKDirectionsTest, WithoutAProviderOrAnAnswerItStillAnswers) {
    // Runs before any provider is set in this test. The MKDirections object is a temporary that is
    // gone when the run loop turns, and its answer must arrive all the same.
    MKDirections(drive()).calculateDirectionsWithCompletionHandler(record_);
    RunLoop::main().runUntilIdle();
    ASSERT_EQ(answers_.size(), 1u);
    EXPECT_EQ(answers_[0].error->code(), MKErrorRoutingNotSetUp);

    auto silent = std::make_shared<FakeDirectionsProvider>();
    silent->neverAnswers = true;
    MKDirections::setProvider(silent);
    MKDirections(drive()).calculateDirectionsWithCompletionHandler(record_);
    // Advancing by exactly the timeout is enough for the error to arrive.
    RunLoop::main().advance(MKDirections::kRequestTimeout);
    ASSERT_EQ(answers_.size(), 2u);
    EXPECT_EQ(answers_[1].error->code(), MKErrorServerFailure);

    // The silent provider is still set, yet the error comes without any advance of the clock. The
    // provider's count stays at 1, which shows that a request without a destination is turned down
    // before it gets there.
    MKDirections(drive(false)).calculateDirectionsWithCompletionHandler(record_);
    RunLoop::main().runUntilIdle();
    ASSERT_EQ(answers_.size(), 3u);
    EXPECT_EQ(answers_[2].error->code(), MKErrorPlacemarkNotFound);
    EXPECT_EQ(silent->requests().size(), 1u);
}

}  // namespace
