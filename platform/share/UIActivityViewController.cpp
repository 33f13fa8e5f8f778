/*
 * Implements the share sheet from the list of choices to the result. Loading the view builds one
 * button per offered activity plus Cancel; a choice runs performActivity, which writes the items
 * to the shared folder, and both paths end in finish, which dismisses the sheet and reports the
 * outcome. The activity type does not alter what is written, only what is reported.
 */
#include "platform/share/UIActivityViewController.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "platform/foundation/Container.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NoFollowOpen.h"
#include "platform/ui/AlertSheetView.h"

namespace {
// The type is what exclusions and the completion work with; the title is only for display.
struct Activity {
    const char* type;
    const char* title;
};
// The order the sheet lists them in.
constexpr Activity kActivities[] = {
    {UIActivityTypeMail, "Mail"},
    {UIActivityTypeCopyToPasteboard, "Copy"},
    {UIActivityTypeSaveToCameraRoll, "Save Image"},
    {UIActivityTypeAssignToContact, "Assign to Contact"},
    {UIActivityTypeSaveToFiles, "Save to Files"},
};
}  // namespace

std::filesystem::path UIActivityViewController::sharedDirectory() {
    auto directory = Container::root() / "Shared";
    NSFileManager::createDirectoryAtPath(directory.string(), true);
    return directory;
}

UIActivityViewController::UIActivityViewController(std::vector<UIActivityItem> activityItems)
    : items_(std::move(activityItems)) {}

std::string UIActivityViewController::valueForKey(const std::string& key) const {
    auto found = values_.find(key);
    // A key that was never set reads the same as one set to an empty text.
    return found == values_.end() ? "" : found->second;
}

void UIActivityViewController::finish(const std::string& activityType, bool completed) {
    // Copied so that the block does not need this controller, which may be released once it is
    // dismissed.
    auto completion = completion_;
    dismissViewControllerAnimated(true, [completion, activityType, completed] {
        if (completion) completion(activityType, completed);
    });
}

bool UIActivityViewController::performActivity(const std::string& activityType) {
    // Checked before anything is written, so a refusal leaves the folder untouched and the sheet
    // open. A type outside the table above is still performed unless excluded.
    if (std::find(excluded_.begin(), excluded_.end(), activityType) != excluded_.end()) return false;
    const auto directory = sharedDirectory();
    for (const auto& item : items_) {
        // Written without following a link planted in the container.
        if (item.kind == UIActivityItem::Kind::FileURL) {
            // Only the last part of the path is kept: /a/b/photo.jpg is written as photo.jpg in
            // the shared folder.
            const std::filesystem::path source(item.value);
            // A file that cannot be read is skipped; the remaining items are still handled and the
            // sheet still ends as completed.
            if (auto bytes = NSFileManager::contentsAtPath(source.string()))
                NSFileManager::createFileAtPath((directory / source.filename()).string(), *bytes);
        } else if (const int fd = NoFollowOpen::file(directory / "texts.txt", O_WRONLY | O_APPEND | O_CREAT, 0600);
                   fd >= 0) {
            // A text that could not be kept shows as missing to whoever reads the folder.
            const std::string line = item.value + '\n';
            // Text and newline go out in one append, after the texts of earlier shares.
            [[maybe_unused]] const auto written = ::write(fd, line.data(), line.size());
            ::close(fd);
        }
    }
    finish(activityType, true);
    return true;
}

std::vector<std::string> UIActivityViewController::offeredActivityTypes() const {
    std::vector<std::string> offered;
    for (const auto& activity : kActivities)
        if (std::find(excluded_.begin(), excluded_.end(), activity.type) == excluded_.end())
            offered.emplace_back(activity.type);
    return offered;
}

std::string UIActivityViewController::activityTitle(const std::string& activityType) {
    for (const auto& activity : kActivities)
        if (activityType == activity.type) return activity.title;
    // An activity missing from the table is shown by its raw type.
    return activityType;
}

void UIActivityViewController::loadView() {
    // The sheet names what is shared: the files by their names, else the texts.
    std::string shared;
    // Files /a/x.png and /b/y.pdf give "x.png, y.pdf"; a text shared with them is not mentioned.
    for (const auto& item : items_)
        if (item.kind == UIActivityItem::Kind::FileURL)
            shared += (shared.empty() ? "" : ", ") + std::filesystem::path(item.value).filename().string();
    if (shared.empty())
        for (const auto& item : items_) shared += (shared.empty() ? "" : ", ") + item.value;

    // Weak, because the buttons belong to this controller's own view and a strong reference would
    // keep the sheet alive. The controller must already be owned by a shared_ptr, or
    // shared_from_this throws.
    std::weak_ptr<UIActivityViewController> weak =
        std::static_pointer_cast<UIActivityViewController>(shared_from_this());
    std::vector<AlertSheetView::Button> buttons;
    for (const auto& type : offeredActivityTypes()) {
        AlertSheetView::Button button;
        button.title = activityTitle(type);
        // Takes a copy of the type, since the list being looped over is gone by the time a button
        // is pressed.
        button.chosen = [weak, type] {
            if (auto self = weak.lock()) self->performActivity(type);
        };
        buttons.push_back(std::move(button));
    }
    AlertSheetView::Button cancel;
    cancel.title = "Cancel";
    cancel.kind = AlertSheetView::Kind::Cancel;
    cancel.chosen = [weak] {
        if (auto self = weak.lock()) self->finish("", false);
    };
    buttons.push_back(std::move(cancel));
    setView(AlertSheetView::create(AlertSheetView::Style::ActionSheet, shared, "", std::move(buttons)));
}
