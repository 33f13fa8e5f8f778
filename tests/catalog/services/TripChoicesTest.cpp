/*
 * Exercises what happens to a trip when a choice comes back from another screen. Choices for a
 * trip in the editor change the trip object and the app's defaults but leave the repository empty,
 * whereas choices for a listed trip are written at once. Expense and merchant answers replace the
 * trip's lists together with the pending changes, which the repository works through on save or
 * update. A receipt's image file follows the same timing and outlives the edit until the trip is
 * updated.
 */
#include <gtest/gtest.h>

#include "catalog/services/TripChoices.h"
#include "platform/graphics/UIImage.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "shell/media/ImageUtils.h"
#include "store/AppSettingManager.h"
#include "store/tables/ExpenseDataTable.h"
#include "tests/store/repository/RepositoryFixture.h"
#include "tracking/location/TrackingNotifications.h"

namespace {
using TripChoicesTest = RepositoryTest;

TEST_F(TripChoicesTest, TheEditorKeepsTheChosenVehicleAndTypeOnTheTripUntilItSaves) {
    auto trip = newTrip(localTime(2024, 3, 1, 9), "Visit");
    auto van = storedVehicle("Van");
    TripChoices::takeVehicleForEditedTrip(*trip, van);
    // The default vehicle changes at the moment of choosing, without waiting for the trip to be
    // saved.
    EXPECT_EQ(AppSettingManager::getDefaultVehicle(), van->v_id_);
    EXPECT_EQ(trip->vehicleData_, van);
    EXPECT_EQ(trip->tData_->startOdometer_, Decimal(1000));
    EXPECT_EQ(trip->tData_->endOdometer_, Decimal(1000));

    TripChoices::takeMileageTypeForEditedTrip(*trip, "Medical", "Check-up");
    EXPECT_EQ(AppSettingManager::getDefaultMileageaType(), "Medical");
    EXPECT_EQ(trip->tData_->mileageRate_, "Medical");
    EXPECT_EQ(trip->tData_->tripName_, "Check-up");
    EXPECT_TRUE(repo_->getAll().empty()) << "nothing is stored before the editor saves";
}

TEST_F(TripChoicesTest, AListedTripStoresTheChosenTypeAndVehicleAtOnce) {
    auto trip = savedTrip(localTime(2024, 3, 1, 9), "Visit");
    // The observer is added after the trip was first saved, so the count covers just the choice
    // made below.
    int updates = 0;
    auto owner = std::make_shared<int>();
    NSNotificationCenter::defaultCenter().addObserver(owner, kUpdateTripNotification,
                                                      [&](const NSNotification&) { ++updates; });
    TripChoices::takeMileageTypeForStoredTrip(trip, "Charity", "Food bank");
    EXPECT_EQ(updates, 1);
    // Read back through the repository, since the trip in hand would show the change even if
    // nothing had been stored.
    auto stored = repo_->get(trip->tData_->t_id_);
    EXPECT_EQ(stored->tData_->mileageRate_, "Charity");
    EXPECT_EQ(stored->tData_->tripName_, "Food bank");

    auto van = storedVehicle("Van");
    // Changed on the object after the vehicle was stored, so finding 1200 in the table shows that
    // choosing it for a listed trip saves the vehicle too.
    van->odometer_ = Decimal(1200);
    TripChoices::takeVehicleForListedTrip(trip, van);
    EXPECT_EQ(repo_->getVehicleData(trip->tData_->t_id_)->v_id_, van->v_id_);
    EXPECT_EQ(VehicleDataTable().get(van->v_id_)->odometer_, Decimal(1200));
    EXPECT_EQ(AppSettingManager::getDefaultVehicle(), van->v_id_);
}

TEST_F(TripChoicesTest, AReceiptTakenOffAnExpenseGoesOnlyWhenTheTripIsSaved) {
    auto receipt = UIImage::imageWithPixels(4, 4, 1, std::vector<std::uint32_t>(16, 0xFF336699u));
    const std::string name = *ImageUtils::saveImageToDirectory(receipt, ImageUtils::kReceiptDirectory,
                                                              ImageUtils::kReceiptNameFormat);
    auto trip = newTrip(localTime(2024, 3, 1, 9), "Visit");
    auto expense = std::make_shared<ExpenseData>();
    expense->amount_ = dec("12.5");
    expense->categoryName_ = "Toll";
    expense->imageReceiptName_ = name;
    trip->consolidatedExpenseList_ = std::make_shared<ConsolidatedExpenseList>();
    // The repository learns of expense changes through these pending lists: a new expense goes on
    // the insert list before `save`, a changed one on the update list before `update`.
    trip->consolidatedExpenseList_->insertExpenseList_.push_back(expense);
    repo_->save(trip);

    // The editor took the photo off the expense; the trip is not saved yet.
    expense->imageReceiptName_.clear();
    // Clearing the name touched just the object in memory, so an editor left without saving still
    // has its photo.
    EXPECT_NE(ImageUtils::imageFromDirectory(ImageUtils::kReceiptDirectory, name), nullptr);
    trip->consolidatedExpenseList_->updateExpenseList_.push_back(expense);
    repo_->update(trip);
    EXPECT_EQ(ImageUtils::imageFromDirectory(ImageUtils::kReceiptDirectory, name), nullptr);
    EXPECT_EQ(ExpenseDataTable().getList(trip->tData_->t_id_).at(0)->imageReceiptName_, "");
}

TEST_F(TripChoicesTest, TheExpenseAndMerchantAnswersReplaceTheTripsLists) {
    auto trip = newTrip(localTime(2024, 3, 1, 9), "Visit");
    auto expense = std::make_shared<ExpenseData>();
    auto pending = std::make_shared<ConsolidatedExpenseList>();
    TripChoices::takeExpenses(*trip, {expense}, dec("4.2"), pending);
    EXPECT_EQ(trip->expenseDataList_, ExpenseList{expense});
    // The expense has no amount, yet the total is 4.2: it is taken as passed, not summed from the
    // list.
    EXPECT_EQ(trip->tData_->totalExpense_, dec("4.2"));
    // Compares pointers, so the trip must hold the very list it was given, not a copy.
    EXPECT_EQ(trip->consolidatedExpenseList_, pending);
    auto merchant = std::make_shared<MerchantData>();
    auto links = std::make_shared<ConsolidatedMerchantList>();
    TripChoices::takeMerchants(*trip, {merchant}, links);
    EXPECT_EQ(trip->merchantDataList_, MerchantList{merchant});
    EXPECT_EQ(trip->consolidatedMerchantList_, links);
}
}  // namespace
