/*
 * Lends the backup tests' fixture to tests that have a base class of their own. The constructor
 * runs the fixture's SetUp and the destructor its TearDown, so the store lives as long as the
 * ScreenStore object. The other methods pass their calls on to the environment.
 */
#include "tests/store/screens/ScreenStore.h"

#include "store/backup/BackupProcess.h"
#include "store/backup/RestoreController.h"
#include "tests/store/backup/BackupFixture.h"

// The backup tests' fixture, run by hand around each screens' case.
struct ScreenStore::Environment : BackupTest {
    // GoogleTest leaves TestBody pure virtual, so an override is needed before the fixture can be
    // created by hand. The using lines below make the listed fixture members callable from
    // ScreenStore.
    void TestBody() override {}
    using BackupTest::addTrips;
    using BackupTest::alertMessages;
    using BackupTest::archivePath;
    using BackupTest::dismissAlerts;
    using BackupTest::live;
    using BackupTest::delegate;
    using BackupTest::keepArchiveAs;
    using BackupTest::removeAllTrips;
    using BackupTest::SetUp;
    using BackupTest::TearDown;
    using BackupTest::tripNames;
};

// GoogleTest calls SetUp only for tests it runs itself, so it is called here.
ScreenStore::ScreenStore() : environment_(std::make_unique<Environment>()) { environment_->SetUp(); }

// TearDown needs a live fixture, and the pointer frees it only after this body. The destructor
// stands in this file because the pointer needs the complete Environment type.
ScreenStore::~ScreenStore() { environment_->TearDown(); }

void ScreenStore::addTrips(const std::string& prefix, int count) { environment_->addTrips(prefix, count); }

std::vector<std::string> ScreenStore::tripNames() { return environment_->tripNames(); }

void ScreenStore::restoreOverOtherTrips() {
    addTrips("Backup", 2);
    BackupProcess().generateBackup();
    auto archive = environment_->keepArchiveAs("trips.dlb");
    environment_->removeAllTrips();
    addTrips("Before", 1);
    // Assertions that stop a function need a void return type, and they leave only this method,
    // not the test that called it.
    ASSERT_EQ(RestoreController().restore(archive)->code_, RestoreErrorCode::AOk);
    ASSERT_EQ(tripNames(), (std::vector<std::string>{"Backup1", "Backup2"}));
}

void ScreenStore::closeStore() { environment_->delegate().closeStore(); }

void ScreenStore::reopenStore() { ASSERT_TRUE(environment_->delegate().reopenStore()); }

std::filesystem::path ScreenStore::live(const std::string& name) { return Environment::live(name); }

std::filesystem::path ScreenStore::archivePath() { return Environment::archivePath(); }

std::vector<std::string> ScreenStore::alertMessages() { return Environment::alertMessages(); }

void ScreenStore::dismissAlerts() { Environment::dismissAlerts(); }
