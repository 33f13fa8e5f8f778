/*
 * Maps a type's name to its palette colours by exact, case-sensitive comparison, so "business"
 * counts as unknown. The text lookup has two layers, one that reports an unknown name as nullptr
 * and one that turns this into grey, while the strip lookup falls back directly.
 */
#include "shell/controls/MileageTypeColors.h"

#include "shell/controls/MileConstants.h"

std::shared_ptr<UIColor> MileageTypeColors::textColorOrNone(const std::string& type) {
    if (type == "Business") return MileConstants::businessTextColor();
    if (type == "Charity") return MileConstants::charityTextColor();
    if (type == "Medical") return MileConstants::medicalTextColor();
    if (type == "Personal") return MileConstants::personalTextColor();
    return nullptr;
}

std::shared_ptr<UIColor> MileageTypeColors::textColor(const std::string& type) {
    auto color = textColorOrNone(type);
    return color ? color : MileConstants::pendingTextColor();
}

// This list is separate from the one in textColorOrNone, so a new type has to be added to both.
std::shared_ptr<UIColor> MileageTypeColors::stripColor(const std::string& type) {
    if (type == "Business") return MileConstants::businessStripColor();
    if (type == "Charity") return MileConstants::charityStripColor();
    if (type == "Medical") return MileConstants::medicalStripColor();
    if (type == "Personal") return MileConstants::personalStripColor();
    return MileConstants::pendingStripColor();
}
