#include "platform/share/UIActivityViewController.h"

UIActivityViewController::UIActivityViewController(std::vector<UIActivityItem> activityItems)
    : items_(std::move(activityItems)) {}

std::string UIActivityViewController::valueForKey(const std::string& key) const {
    auto found = values_.find(key);
    return found == values_.end() ? "" : found->second;
}

void UIActivityViewController::finish(const std::string& activityType, bool completed) {
    auto completion = completion_;
    dismissViewControllerAnimated(true, [completion, activityType, completed] {
        if (completion) completion(activityType, completed);
    });
}
