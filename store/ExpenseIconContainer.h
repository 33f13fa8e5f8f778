#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

// The 26 expense-category icons, index 1 first, by the file names of their
// images (the screens load the images by these names).
class ExpenseIconContainer {
public:
    static ExpenseIconContainer& sharedInstance();

    const std::vector<std::string>& getIconsArr() const { return iconsArr_; }
    // The icon of an index; 0 (an expense without one) is taken as 1, and any
    // other index outside 1 to 26 has none.
    std::optional<std::string> getImageFrom(int index) const;

private:
    ExpenseIconContainer();
    std::vector<std::string> iconsArr_;
    std::map<std::string, std::string> iconsDic_;
};
