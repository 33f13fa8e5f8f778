#include "platform/ui/UIImagePickerController.h"

#include "platform/ui/UIApplication.h"
#include "platform/ui/UIWindow.h"

std::map<UIImagePickerControllerSourceType, bool>& UIImagePickerController::availability() {
    static std::map<UIImagePickerControllerSourceType, bool> sources;
    return sources;
}

bool UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceType type) {
    auto found = availability().find(type);
    if (found != availability().end()) return found->second;
    return type != UIImagePickerControllerSourceTypeCamera;
}

void UIImagePickerController::setSourceTypeAvailable(UIImagePickerControllerSourceType type, bool available) {
    availability()[type] = available;
}

void UIImagePickerController::resetSourceTypes() { availability().clear(); }

std::shared_ptr<UIImagePickerController> UIImagePickerDriver::presentedPicker() {
    for (const auto& window : UIApplication::sharedApplication().windowsFrontToBack()) {
        for (auto top = window->rootViewController(); top; top = top->presentedViewController())
            if (auto picker = std::dynamic_pointer_cast<UIImagePickerController>(top)) return picker;
    }
    return nullptr;
}

bool UIImagePickerDriver::pickImage(const std::shared_ptr<UIImage>& image) {
    auto picker = presentedPicker();
    if (!picker) return false;
    if (auto delegate = picker->delegate()) {
        UIImagePickerMediaInfo info;
        info.originalImage = image;
        if (picker->allowsEditing()) info.editedImage = image;
        delegate->didFinishPickingMediaWithInfo(picker, info);
    }
    return true;
}

bool UIImagePickerDriver::cancel() {
    auto picker = presentedPicker();
    if (!picker) return false;
    if (auto delegate = picker->delegate()) delegate->imagePickerControllerDidCancel(picker);
    return true;
}
