/*
 * Checks how drivesIn cuts a stream of fixes into drives and which fixes usableFixes lets through.
 * The streams are built leg by leg on one running clock and one running distance, so the start,
 * end and metres of each expected drive follow from simple sums over the legs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/recordings/TrackDrives.h"
#include "platform/location/GreatCircle.h"
#include "platform/location/SyntheticFixSource.h"
#include "tests/support/TestEnvironment.h"

namespace {
class TrackDrivesTest : public DrivloTest {};

constexpr CLLocationCoordinate2D kHome{48.16, 11.56};

// A recording written leg by leg: standing or moving east at a speed, a fix
// every `every` seconds, or a pause of the logger.
class Recording {
public:
    Recording& stand(double seconds, double every = 5) { return move(seconds, 0, every); }
    Recording& move(double seconds, double speed, double every = 5) {
        // The first fix comes one step after the leg begins, because the leg before has already
        // put a fix at that moment. The small tolerance keeps the last fix when the sum of steps
        // rounds slightly above `seconds`.
        for (double s = every; s <= seconds + 1e-9; s += every) {
            east_ += speed * every;
            add(t_ + s);
        }
        // Moves on only after the loop, whose times count from the leg's beginning.
        t_ += seconds;
        return *this;
    }
    // No fix for this long; the logger wakes up `metres` further east.
    Recording& pause(double seconds, double metres = 0) {
        t_ += seconds;
        east_ += metres;
        add(t_);
        return *this;
    }
    const std::vector<CLLocation>& fixes() const { return fixes_; }

private:
    void add(double t) {
        // All fixes lie on one line east of kHome, so distances between them add up; at() takes
        // the 1e9 off again.
        fixes_.push_back(SyntheticFixSource::fix(GreatCircle::destination(kHome, 90, east_), 5,
                                                 NSDate::dateWithTimeIntervalSince1970(1e9 + t)));
    }
    double t_ = 0;
    double east_ = 0;
    std::vector<CLLocation> fixes_;
};

struct Expected {
    double start;  // seconds after the recording began
    double end;
    double meters;
};

struct DrivesCase {
    const char* name;
    Recording recording;
    std::vector<Expected> drives;
};

double at(const NSDate& date) { return date.timeIntervalSince1970() - 1e9; }
}  // namespace

TEST_F(TrackDrivesTest, DrivesRunFromStayToStayAndShufflesAreLeftOut) {
    // A recording that opens with a move has its first fix at 5 s, already 100 m along: 120 s at
    // 20 m/s gives 2400 - 100 = 2300 m. The outage case adds up to 5900 + 3000 + 6000 = 14900 m.
    const std::vector<DrivesCase> cases = {
        {"parked, a drive, parked", Recording().stand(300).move(600, 20).stand(300), {{300, 900, 12000}}},
        {"a stop of 3 minutes stays inside the drive",
         Recording().stand(300).move(300, 20).stand(180).move(300, 20).stand(300),
         {{300, 1080, 12000}}},
        {"a stop of 4 minutes parts two drives",
         Recording().stand(300).move(300, 20).stand(240).move(300, 20).stand(300),
         {{300, 600, 6000}, {840, 1140, 6000}}},
        {"a logger paused while parked parts two drives",
         Recording().move(300, 20).pause(3600).move(300, 20),
         {{5, 300, 5900}, {3900, 4200, 6000}}},
        {"an outage while driving does not", Recording().move(300, 20).pause(300, 3000).move(300, 20),
         {{5, 900, 14900}}},
        {"a shuffle of 500 m or less is no drive", Recording().stand(300).move(20, 20).stand(300), {}},
        {"a recording that starts and ends moving", Recording().move(120, 20), {{5, 120, 2300}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto drives = drivesIn(c.recording.fixes());
        ASSERT_EQ(drives.size(), c.drives.size());
        for (std::size_t i = 0; i < drives.size(); ++i) {
            EXPECT_DOUBLE_EQ(at(drives[i].start), c.drives[i].start);
            EXPECT_DOUBLE_EQ(at(drives[i].end), c.drives[i].end);
            // Metres are worked out from coordinates and so get a tolerance, unlike the
            // whole-second times.
            EXPECT_NEAR(drives[i].meters, c.drives[i].meters, 1e-3);
        }
    }
}

TEST_F(TrackDrivesTest, OnlyFixesATrackerCanUseCount) {
    std::vector<CLLocation> fixes;
    // Zero and negative accuracies are dropped, and the upper limit is exclusive: 99.9 stays,
    // 100.0 goes.
    for (double accuracy : {5.0, 0.0, -1.0, 99.9, 100.0, 250.0})
        fixes.push_back(SyntheticFixSource::fix(kHome, accuracy, NSDate::dateWithTimeIntervalSince1970(1e9)));
    std::vector<double> kept;
    for (const auto& fix : usableFixes(fixes)) kept.push_back(fix.horizontalAccuracy());
    EXPECT_EQ(kept, (std::vector<double>{5.0, 99.9}));
}
