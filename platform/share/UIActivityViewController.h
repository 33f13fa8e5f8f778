#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UIViewController.h"

// One thing handed to the share sheet: a text, or a file by its path.
struct UIActivityItem {
    enum class Kind { Text, FileURL };
    Kind kind = Kind::Text;
    std::string value;
    static UIActivityItem text(std::string text) { return {Kind::Text, std::move(text)}; }
    static UIActivityItem fileURL(std::string path) { return {Kind::FileURL, std::move(path)}; }
};

// Activity types the system's share sheet offers.
inline constexpr const char* UIActivityTypeAssignToContact = "com.apple.UIKit.activity.AssignToContact";
inline constexpr const char* UIActivityTypeCopyToPasteboard = "com.apple.UIKit.activity.CopyToPasteboard";
inline constexpr const char* UIActivityTypeSaveToCameraRoll = "com.apple.UIKit.activity.SaveToCameraRoll";
inline constexpr const char* UIActivityTypeMail = "com.apple.UIKit.activity.Mail";
inline constexpr const char* UIActivityTypeSaveToFiles = "com.apple.DocumentManagerUICore.SaveToFiles";

// The system's share sheet, presented like any controller: an action sheet of
// the activities not excluded, with Cancel. The user picks an activity or
// dismisses the sheet (ShareSheetDriver plays that); the sheet then goes away
// and its completion hears the activity chosen (empty for none) and whether it
// was performed. Performing an activity hands the items to the container's
// "Shared" folder (sharedDirectory).
class UIActivityViewController : public UIViewController {
public:
    using Completion = std::function<void(const std::string& activityType, bool completed)>;

    explicit UIActivityViewController(std::vector<UIActivityItem> activityItems);
    // The container's "Shared" folder, made when missing.
    static std::filesystem::path sharedDirectory();

    const std::vector<UIActivityItem>& activityItems() const { return items_; }
    const std::vector<std::string>& excludedActivityTypes() const { return excluded_; }
    void setExcludedActivityTypes(std::vector<std::string> types) { excluded_ = std::move(types); }
    // Values set by key ("subject" is the mail subject of mail-like activities).
    void setValue(std::string value, const std::string& key) { values_[key] = std::move(value); }
    std::string valueForKey(const std::string& key) const;
    const Completion& completionWithItemsHandler() const { return completion_; }
    void setCompletionWithItemsHandler(Completion completion) { completion_ = std::move(completion); }

    // Ends the sheet: dismisses it, then tells the completion.
    void finish(const std::string& activityType, bool completed);
    // The user picks `activityType` and it is performed: every file item is
    // copied into the shared folder (texts are appended to "Shared/texts.txt"),
    // then the sheet ends. False, and nothing happens, for an excluded activity.
    bool performActivity(const std::string& activityType);

    // The activities the sheet offers, in order: the platform's own less the excluded.
    std::vector<std::string> offeredActivityTypes() const;
    // What the sheet calls an activity ("Mail", "Save to Files").
    static std::string activityTitle(const std::string& activityType);

    void loadView() override;

private:
    std::vector<UIActivityItem> items_;
    std::vector<std::string> excluded_;
    std::map<std::string, std::string> values_;
    Completion completion_;
};
