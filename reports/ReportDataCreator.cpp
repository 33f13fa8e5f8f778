#include "reports/ReportDataCreator.h"

#include "reports/ReportQuery.h"
#include "store/repository/TripDataDBInterface.h"
#include "store/tables/ExpenseDataTable.h"
#include "store/tables/PlaceDataTable.h"
#include "store/tables/TripDataTable.h"

std::vector<std::shared_ptr<TripData>> ReportDataCreator::getTripList(OptDate from, OptDate to,
                                                                      const std::string& mileageType) {
    auto period = ReportPeriod::of(from, to);
    if (!period) return {};
    TripDataTable trips;
    if (mileageType.empty() || mileageType == "All") return trips.getTrips(period->from, period->to);
    return trips.getTripsForType(period->from, period->to, mileageType);
}

std::vector<std::shared_ptr<TripDataEx>> ReportDataCreator::get(OptDate from, OptDate to,
                                                                const std::string& mileageType) {
    std::vector<std::shared_ptr<TripDataEx>> result;
    auto repository = std::make_shared<TripDataDBInterface>();
    for (const auto& trip : getTripList(from, to, mileageType)) {
        if (!trip) continue;
        auto ex = std::make_shared<TripDataEx>();
        ex->tData_ = trip;
        ex->expenseDataList_ = ExpenseDataTable().getList(trip->t_id_);
        ex->merchantDataList_ = repository->getMerchantListForTrip(trip->t_id_);
        ex->originPlaceData_ = PlaceDataTable().get(trip->origin_id_);
        ex->destinationPlaceData_ = PlaceDataTable().get(trip->dest_id_);
        ex->vehicleData_ = repository->getVehicleData(trip->t_id_);
        result.push_back(std::move(ex));
    }
    return result;
}
