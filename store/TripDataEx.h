#pragma once
#include <memory>

#include "store/CatalogRecords.h"
#include "store/LocationRecords.h"
#include "store/PlaceData.h"
#include "store/TripData.h"

// A whole trip: its row, places, route, vehicle, expenses and merchants, plus
// the expense and merchant changes not stored yet. A new one has every part
// empty (nullptr or an empty list).
class TripDataEx {
public:
    std::shared_ptr<TripData> tData_;
    std::shared_ptr<PlaceData> originPlaceData_;
    std::shared_ptr<PlaceData> destinationPlaceData_;
    std::shared_ptr<TripRouteData> tRouteData_;
    std::shared_ptr<VehicleData> vehicleData_;
    ExpenseList expenseDataList_;
    MerchantList merchantDataList_;
    std::shared_ptr<ConsolidatedExpenseList> consolidatedExpenseList_;
    std::shared_ptr<ConsolidatedMerchantList> consolidatedMerchantList_;

    // Nine lines describing the trip through the file logger.
    void logToFile() const;
};
