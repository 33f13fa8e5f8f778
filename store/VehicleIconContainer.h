#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

// The six vehicle types, type 1 first: their display names and the asset names
// of their front icons (the screens load the images by these names).
class VehicleIconContainer {
public:
    static VehicleIconContainer& sharedInstance();

    const std::vector<std::string>& getIconsArr() const { return vehicleFrontIconArr_; }
    const std::vector<std::string>& getIconNamesArr() const { return VehicleIconNameArr_; }
    // The icon of a type; 0 (a type never chosen) is taken as 1, and any other
    // index outside 1 to 6 has none.
    std::optional<std::string> getFrontImageFrom(int index) const;

private:
    VehicleIconContainer();
    std::vector<std::string> vehicleFrontIconArr_;
    std::vector<std::string> VehicleIconNameArr_;
    std::map<std::string, std::string> frontIconImgDic_;
};
