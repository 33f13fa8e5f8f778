#pragma once
#include <string>

// A trip as the trip picker and the top-expense view name it: its identifier
// and a display name (the purpose from the picker, the mileage type from the view).
struct ExportTripData {
    std::string t_id_;
    std::string t_name_;
};
