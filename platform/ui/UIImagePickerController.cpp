/*
 * Shows a file dialog as the photo picker's page and reports the outcome to the delegate. The
 * dialog's callbacks and UIImagePickerDriver both end in pick or cancelPicking, so a played choice
 * takes the same path as one made in the dialog. The source settings and the starting folder are
 * static, hence shared by all pickers, and last until changed.
 */
#include "platform/ui/UIImagePickerController.h"

#include "platform/ui/ImageFileDialogView.h"
#include "platform/ui/PicturesFolder.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIWindow.h"

std::map<UIImagePickerControllerSourceType, bool>& UIImagePickerController::availability() {
    static std::map<UIImagePickerControllerSourceType, bool> sources;
    return sources;
}

bool UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceType type) {
    // An explicit setting wins, even for the camera; without one, every type but the camera counts
    // as available.
    auto found = availability().find(type);
    if (found != availability().end()) return found->second;
    return type != UIImagePickerControllerSourceTypeCamera;
}

void UIImagePickerController::setSourceTypeAvailable(UIImagePickerControllerSourceType type, bool available) {
    availability()[type] = available;
}

void UIImagePickerController::resetSourceTypes() { availability().clear(); }

std::filesystem::path& UIImagePickerController::chosenDirectory() {
    static std::filesystem::path directory;
    return directory;
}

std::filesystem::path UIImagePickerController::initialDirectory() {
    // An empty path means no folder was set, so setting an empty one brings back the pictures
    // folder.
    if (!chosenDirectory().empty()) return chosenDirectory();
    return picturesFolder();
}

void UIImagePickerController::setInitialDirectory(std::filesystem::path directory) {
    chosenDirectory() = std::move(directory);
}

// Without a living delegate the choice is dropped. When editing is allowed the same image serves
// as both original and edited, as no cropping happens here.
void UIImagePickerController::pick(const std::shared_ptr<UIImage>& image) {
    auto delegate = this->delegate();
    if (!delegate) return;
    UIImagePickerMediaInfo info;
    info.originalImage = image;
    if (allowsEditing_) info.editedImage = image;
    delegate->didFinishPickingMediaWithInfo(std::static_pointer_cast<UIImagePickerController>(shared_from_this()),
                                            info);
}

void UIImagePickerController::cancelPicking() {
    if (auto delegate = this->delegate())
        delegate->imagePickerControllerDidCancel(std::static_pointer_cast<UIImagePickerController>(shared_from_this()));
}

void UIImagePickerController::loadView() {
    // The callbacks hold the controller weakly, so the page does not keep it alive; a choice
    // arriving after it is gone does nothing.
    std::weak_ptr<UIImagePickerController> weak =
        std::static_pointer_cast<UIImagePickerController>(shared_from_this());
    auto page = ImageFileDialogView::create(
        "Choose a Photo",
        [weak](const std::shared_ptr<UIImage>& image) {
            if (auto self = weak.lock()) self->pick(image);
        },
        [weak] {
            if (auto self = weak.lock()) self->cancelPicking();
        });
    page->open(initialDirectory());
    setView(page);
}

std::shared_ptr<UIImagePickerController> UIImagePickerDriver::presentedPicker() {
    for (const auto& window : UIApplication::sharedApplication().windowsFrontToBack()) {
        // Climbs from each window's root through the presented controllers and returns the first
        // picker met, the front window's before those behind it.
        for (auto top = window->rootViewController(); top; top = top->presentedViewController())
            if (auto picker = std::dynamic_pointer_cast<UIImagePickerController>(top)) return picker;
    }
    return nullptr;
}

bool UIImagePickerDriver::pickImage(const std::shared_ptr<UIImage>& image) {
    auto picker = presentedPicker();
    if (!picker) return false;
    picker->pick(image);
    return true;
}

bool UIImagePickerDriver::cancel() {
    auto picker = presentedPicker();
    if (!picker) return false;
    picker->cancelPicking();
    return true;
}
