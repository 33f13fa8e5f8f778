#include <filesystem>
#include <set>

#include "app/replay/ReplaySession.h"
#include "app/replay/SampleDrive.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Container.h"
#include "platform/location/SyntheticFixSource.h"
#include "store/backup/BackupProcess.h"
#include "store/backup/BackupRestoreConstant.h"
#include "store/backup/RestoreController.h"
#include "store/tables/TripDataTable.h"
#include "tests/trips/screen/TripScreenFixture.h"

namespace fs = std::filesystem;

namespace {
std::set<std::string> storedTripIds() {
    std::set<std::string> ids;
    for (const auto& trip : TripDataTable().getAll()) ids.insert(trip->t_id_);
    return ids;
}

// The backup archive as a file the user opened with the application.
std::string keptArchive() {
    const auto inbox = Container::documentDirectory() / "Inbox";
    fs::create_directories(inbox);
    fs::copy_file(Container::applicationSupportDirectory() / "Drivlo.dlb", inbox / "Morning.dlb",
                  fs::copy_options::overwrite_existing);
    return BackupRestoreConstant::fileURLWithPath((inbox / "Morning.dlb").string());
}
}  // namespace

// The user restores a backup in the running application and drives the same
// morning again: the drives take the type the restored trips carry, not the
// default. The trip screen made its classifier before the
// restore, so it must read the store that is open now.
TEST_F(TripScreenTest, ADriveAfterARestoreTakesTheTypeLearnedFromTheRestoredTrips) {
    auto screen = showTripScreen();
    ReplaySession session(screen);
    auto drive = [&] {
        const auto before = storedTripIds();
        session.play(SyntheticFixSource::withFixes(SampleDrive::fixes(NSDate::date().dateByAddingTimeInterval(60))),
                     ReplayTime::AsRecorded);
        std::vector<std::shared_ptr<TripDataEx>> recorded;
        for (const auto& trip : session.recordedTrips())
            if (!before.count(trip->tData_->t_id_)) recorded.push_back(trip);
        return recorded;
    };

    auto learned = drive();
    ASSERT_EQ(learned.size(), 2u);
    // The user marks the morning's drives as medical ones (new trips default to Business).
    for (const auto& trip : learned) {
        trip->tData_->mileageRate_ = "Medical";
        TripDataDBInterface().update(trip);
    }
    ASSERT_EQ(BackupProcess().generateBackup()->code_, BackupErrorCode::AOk);
    // The live store forgets the morning: only the restore brings it back.
    for (const auto& id : storedTripIds()) TripDataTable().remove(id);
    ASSERT_EQ(RestoreController().restore(keptArchive())->code_, RestoreErrorCode::AOk);
    ASSERT_EQ(storedTripIds().size(), 2u);

    auto again = drive();
    ASSERT_EQ(again.size(), 2u);
    for (const auto& trip : again) EXPECT_EQ(trip->tData_->mileageRate_, "Medical");
}
