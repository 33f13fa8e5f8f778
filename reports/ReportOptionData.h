#pragma once
#include <string>

// One optional column of a report, as the option picker shows it.
struct ReportOptionData {
    std::string name_;
    bool isSelected_ = false;
};
