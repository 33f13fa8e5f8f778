#pragma once
#include <cstdint>
#include <string>

// One row of the split layout's side menu: the page it opens and its icons,
// `imgHlName_` while the row is the selected one.
struct MenuItem {
    std::int32_t index_ = 0;
    std::string name_;
    std::string imgName_;
    std::string imgHlName_;
};
