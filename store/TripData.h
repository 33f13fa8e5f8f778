#pragma once
#include <memory>
#include <string>

#include "platform/foundation/Decimal.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSKeyedArchiver.h"

// One stored trip row. Every field may be empty; text fields use "" for nil.
class TripData : public NSCoding {
public:
    std::string t_id_;         // "tdr-…", set by the first insert
    std::string tripName_;     // the purpose text
    std::string trip_type_;    // "AutomaticTrip" or "ManualTrip"
    OptDecimal startOdometer_;  // in the user's distance unit
    OptDecimal endOdometer_;
    OptDecimal meters_;        // distance in metres
    OptDecimal totalExpense_;  // sum of the trip's expense amounts
    std::string statusType_;   // "Inprogress" or "Completed"
    std::string mileageRate_;  // "Business", "Personal", "Medical" or "Charity"
    std::string origin_id_;    // p_id_ of the origin place
    std::string dest_id_;      // p_id_ of the destination place
    OptDate startDate_;
    OptDate endDate_;
    std::string notes_;

    // The keyed archive leaves out origin_id_, dest_id_ and trip_type_: they
    // come back empty from a decode.
    void encodeWithCoder(NSCoder& coder) const override;
    std::string className() const override { return "TripData"; }
    static std::shared_ptr<TripData> initWithCoder(const NSCoder& coder);
};
