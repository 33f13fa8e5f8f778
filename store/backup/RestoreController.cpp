#include "store/backup/RestoreController.h"

#include "store/AppCentral.h"

RestoreController::RestoreController() : restoreProcess_(std::make_shared<RestoreProcess>()) {}

std::shared_ptr<AppError> RestoreController::restore(const std::string& fileURL) {
    // A refused archive leaves nothing unpacked, which the restore then reports.
    restoreProcess_->unzipFileFor(fileURL);
    auto result = restoreProcess_->restore();
    if (result->code_ == RestoreErrorCode::AOk) forgetTripsOfTheReplacedStore();
    if (result->code_ == RestoreErrorCode::AOk && rootViewCtrl_) rootViewCtrl_->forceRefresh("kRestoreType");
    return result;
}

std::shared_ptr<AppError> RestoreController::undoRestore() {
    auto result = restoreProcess_->undoRestore();
    if (result->code_ == RestoreErrorCode::AOk) forgetTripsOfTheReplacedStore();
    if (result->code_ == RestoreErrorCode::AOk && rootViewCtrl_) rootViewCtrl_->forceRefresh("kUndoRestoreType");
    return result;
}

// The trip being recorded and the trip shown belong to the store that was just
// replaced: extending them would write places and route points that belong to
// no trip. The recording goes on without a trip and ends with nothing to store.
void RestoreController::forgetTripsOfTheReplacedStore() {
    AppCentral::instance().setAutoTrackedTrip(nullptr);
    AppCentral::instance().setDefaultTripData(nullptr);
}

bool RestoreController::isOrgExists() const { return restoreProcess_->isOriginalExists(); }
