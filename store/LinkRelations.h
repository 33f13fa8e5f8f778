#pragma once
#include <string>

// The small link records between trips and what they refer to. Two of them
// carry their field names without the trailing underscore, as stored.
struct TripVehicleRelation {
    std::string t_id;
    std::string v_id;
};

struct TripMerchantRelation {
    std::string t_id_;
    std::string m_id_;
};

struct AutoTrackingData {
    std::string t_id_;
    bool is_on_ = false;
};

// Part of the model; nothing writes or reads these links.
struct TripExpenseRelation {
    std::string t_id;
    std::string e_id;
};

struct ExpCatRelation {
    std::string e_id_;
    std::string c_id_;
};
