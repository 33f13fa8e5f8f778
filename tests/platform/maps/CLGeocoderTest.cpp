/*
 * Checks that a geocoding request completes once, from the main run loop and not inside the call,
 * whether the backend answers, fails, stays silent, comes late or answers repeatedly. A test
 * starts requests, drives RunLoop::main() by hand and then inspects the recorded answers. Timeouts
 * follow the run loop's clock, so advancing it replaces real waiting. The backend is static state
 * of CLGeocoder, so a test that needs its own installs it before making a request.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/location/CLLocationManagerDelegate.h"
#include "platform/maps/CLGeocoder.h"
#include "platform/maps/FakeGeocoder.h"
#include "tests/support/TestEnvironment.h"

namespace {

// The arguments of one completion; a null error marks success.
struct Answer {
    std::vector<std::shared_ptr<CLPlacemark>> placemarks;
    std::shared_ptr<NSError> error;
};

class CLGeocoderTest : public DrivloTest {
protected:
    // Reverse-geocodes (lat, lon) and records every completion.
    std::shared_ptr<std::vector<Answer>> reverse(double latitude, double longitude) {
        // The completion shares ownership of the vector, because it runs after this function has
        // returned. The CLGeocoder is a temporary, so the request must also outlive the object
        // that started it.
        auto answers = std::make_shared<std::vector<Answer>>();
        CLGeocoder().reverseGeocodeLocation(std::make_shared<CLLocation>(latitude, longitude),
                                            [answers](auto placemarks, auto error) {
                                                answers->push_back({placemarks, error});
                                            });
        return answers;
    }
};

TEST_F(CLGeocoderTest, OfflineDefaultAnswersWithTheCoordinatesAsText) {
    auto answers = reverse(40.7128, -74.006);
    EXPECT_TRUE(answers->empty()) << "answered inside the call";
    RunLoop::main().runUntilIdle();
    ASSERT_EQ(answers->size(), 1u);
    ASSERT_EQ(answers->at(0).error, nullptr);
    ASSERT_EQ(answers->at(0).placemarks.size(), 1u);
    const auto& placemark = *answers->at(0).placemarks[0];
    EXPECT_EQ(placemark.name, "40.712800, -74.006000");
    EXPECT_EQ(placemark.locality, "40.712800, -74.006000");
    EXPECT_EQ(placemark.location->coordinate().latitude, 40.7128);
    // Passes the moment the timeout would fire, to show that an answered request is not completed
    // again by its timer.
    RunLoop::main().advance(CLGeocoder::kRequestTimeout + 1);
    EXPECT_EQ(answers->size(), 1u) << "the timeout answered a second time";
}

// The first text is a coordinate pair with spaces around it. The second also starts with a number
// and a comma but is an address, and the third has the form of a pair with a latitude beyond 90;
// both must end in an error.
TEST_F(CLGeocoderTest, OfflineForwardGeocodingReadsCoordinatesOnly) {
    std::vector<Answer> answers;
    auto record = [&answers](auto placemarks, auto error) { answers.push_back({placemarks, error}); };
    CLGeocoder().geocodeAddressString(" 40.712800, -74.006000 ", record);
    CLGeocoder().geocodeAddressString("12, Main St, Springfield", record);
    CLGeocoder().geocodeAddressString("95, 10", record);  // no such latitude
    RunLoop::main().runUntilIdle();
    ASSERT_EQ(answers.size(), 3u);
    ASSERT_EQ(answers[0].placemarks.size(), 1u);
    EXPECT_DOUBLE_EQ(answers[0].placemarks[0]->location->coordinate().longitude, -74.006);
    for (int i : {1, 2}) {
        ASSERT_NE(answers[i].error, nullptr);
        EXPECT_EQ(answers[i].error->code(), kCLErrorGeocodeFoundNoResult);
    }
}

TEST_F(CLGeocoderTest, ABackendThatNeverAnswersTimesOutOnTheRunLoopClock) {
    auto fake = std::make_shared<FakeGeocoder>();
    fake->neverAnswers = true;
    CLGeocoder::setBackend(fake);
    auto answers = reverse(1, 1);
    // The two steps add up to exactly kRequestTimeout: nothing arrives half a second early, and
    // the error is there at the deadline itself.
    RunLoop::main().advance(CLGeocoder::kRequestTimeout - 0.5);
    EXPECT_TRUE(answers->empty());
    RunLoop::main().advance(0.5);
    ASSERT_EQ(answers->size(), 1u);
    ASSERT_NE(answers->at(0).error, nullptr);
    EXPECT_EQ(answers->at(0).error->domain(), kCLErrorDomain);
    EXPECT_EQ(answers->at(0).error->code(), kCLErrorNetwork);
    // The timeout does not make the geocoder ask the backend again.
    EXPECT_EQ(fake->requestCount(), 1);
}

TEST_F(CLGeocoderTest, AnAnswerAfterTheTimeoutIsDropped) {
    auto fake = std::make_shared<FakeGeocoder>();
    // The answer falls due 10 after the timeout, and the advance below runs 20 past it, so both
    // moments are covered and a late answer would show up as a second entry.
    fake->latency = CLGeocoder::kRequestTimeout + 10;
    CLGeocoder::setBackend(fake);
    auto answers = reverse(1, 1);
    RunLoop::main().advance(CLGeocoder::kRequestTimeout + 20);
    ASSERT_EQ(answers->size(), 1u);
    EXPECT_EQ(answers->at(0).error->code(), kCLErrorNetwork);
}

// Answers twice inside the call and once more from another thread, or with nothing at all.
class UnrulyBackend : public GeocoderBackend {
public:
    bool silent = false;
    // Must be joined before the backend is destroyed, since destroying a running std::thread ends
    // the process.
    std::thread late;
    void reverseGeocodeLocation(const std::shared_ptr<CLLocation>& location, CLGeocodeCompletionHandler answer) override {
        if (silent) {
            answer({}, nullptr);
            return;
        }
        auto placemark = std::make_shared<CLPlacemark>();
        placemark->name = "first";
        placemark->location = location;
        answer({placemark}, nullptr);
        answer({}, NSError::errorWithDomain(kCLErrorDomain, kCLErrorNetwork, "second"));
        // The handler is captured by copy, so the thread can call it after this method has
        // returned.
        late = std::thread([answer] { answer({}, nullptr); });
    }
    void geocodeAddressString(const std::string&, CLGeocodeCompletionHandler) override {}
};

// The first of the four possible completions wins: the placemark is kept, and the second answer,
// the one from the thread and the timeout are all dropped.
TEST_F(CLGeocoderTest, EveryRequestCompletesExactlyOnce) {
    auto backend = std::make_shared<UnrulyBackend>();
    CLGeocoder::setBackend(backend);
    auto answers = reverse(1, 1);
    RunLoop::main().runUntilIdle();
    // The thread is started inside the backend's method, so the run loop has to turn first;
    // joining a thread that was never started throws. Once joined, its answer has been given, and
    // the advance below lets anything it queued run.
    backend->late.join();
    RunLoop::main().advance(CLGeocoder::kRequestTimeout + 1);
    ASSERT_EQ(answers->size(), 1u);
    EXPECT_EQ(answers->at(0).error, nullptr);
    EXPECT_EQ(answers->at(0).placemarks.at(0)->name, "first");

    backend->silent = true;  // neither placemarks nor an error
    auto silent = reverse(1, 1);
    RunLoop::main().runUntilIdle();
    ASSERT_EQ(silent->size(), 1u);
    // An empty list with a null error would look like success, so the geocoder has to supply an
    // error itself.
    ASSERT_NE(silent->at(0).error, nullptr);
    EXPECT_EQ(silent->at(0).error->code(), kCLErrorGeocodeFoundNoResult);
}

TEST_F(CLGeocoderTest, ARequestFromAnotherThreadIsAnsweredOnTheMainRunLoop) {
    auto fake = std::make_shared<FakeGeocoder>();  // not thread-safe: it must be called on the main run loop
    CLGeocoder::setBackend(fake);
    std::shared_ptr<std::vector<Answer>> answers;
    // The worker writes the answers pointer, and the join makes that write visible here before it
    // is read.
    std::thread worker([&] { answers = reverse(1, 1); });
    worker.join();
    // Still zero after the worker has ended: the request waits for the main run loop instead of
    // calling the backend on the worker's thread.
    EXPECT_EQ(fake->requestCount(), 0);
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(fake->requestCount(), 1);
    EXPECT_EQ(answers->size(), 1u);
}

TEST_F(CLGeocoderTest, FakeAnswersWithTheNearestPlaceInItsRadius) {
    auto fake = std::make_shared<FakeGeocoder>();
    auto place = [](const char* name) {
        auto p = std::make_shared<CLPlacemark>();
        p->name = name;
        return p;
    };
    fake->add({{40.0, -74.0}, 100, place("near")});
    fake->add({{40.0005, -74.0}, 100, place("nearer")});  // about 56 m north
    CLGeocoder::setBackend(fake);
    // This point is about 44 m from the first place and 11 m from the second, inside both radii.
    // The nearer one was added last, so taking the first match would fail. The other request, a
    // full degree north, is about 111 km from the first place and matches neither.
    auto hit = reverse(40.0004, -74.0);
    auto miss = reverse(41.0, -74.0);
    RunLoop::main().runUntilIdle();
    ASSERT_EQ(hit->size(), 1u);
    EXPECT_EQ(hit->at(0).placemarks.at(0)->name, "nearer");
    ASSERT_EQ(miss->size(), 1u);
    EXPECT_EQ(miss->at(0).error->code(), kCLErrorGeocodeFoundNoResult);
}

}  // namespace
