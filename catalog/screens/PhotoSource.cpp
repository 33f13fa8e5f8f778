/*
 * Leads the user from a choice of source through the system picker to a stored image file, whose
 * name goes to the owner's callback. The sheet's actions lead to present, which keeps the picker
 * in imgPkrCtrl_ until one of the two delegate methods closes and releases it. The object must be
 * owned by a shared_ptr, since each step calls shared_from_this().
 */
#include "catalog/screens/PhotoSource.h"

#include "catalog/screens/CatalogLook.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/UIAlertController.h"
#include "shell/media/ImageUtils.h"
#include "shell/popups/UIAlertControllerPrivate.h"
#include "store/AppCentral.h"

PhotoSource::PhotoSource(std::string directory, std::string nameFormat, Picked picked)
    : directory_(std::move(directory)), nameFormat_(std::move(nameFormat)), picked_(std::move(picked)) {}

void PhotoSource::offer(const std::string& title) {
    auto sheet = UIAlertController::alertControllerWithTitle(title, "", UIAlertControllerStyleActionSheet);
    // The actions hold the object weakly: if the owner drops it while the sheet is open, a tap
    // does nothing.
    std::weak_ptr<PhotoSource> weak = shared_from_this();
    sheet->addAction(UIAlertAction::actionWithTitle("Take Photo", UIAlertActionStyleDefault, [weak](const auto&) {
        if (auto self = weak.lock()) self->present(UIImagePickerControllerSourceTypeCamera);
    }));
    sheet->addAction(UIAlertAction::actionWithTitle("Library", UIAlertActionStyleDefault, [weak](const auto&) {
        if (auto self = weak.lock()) self->present(UIImagePickerControllerSourceTypePhotoLibrary);
    }));
    sheet->addAction(UIAlertAction::actionWithTitle("Cancel", UIAlertActionStyleCancel, nullptr));
    UIAlertControllerPrivate::show(sheet, true);
}

void PhotoSource::present(UIImagePickerControllerSourceType source) {
    if (!UIImagePickerController::isSourceTypeAvailable(source)) {
        CatalogLook::showMessage("", source == UIImagePickerControllerSourceTypeCamera
                                         ? "The camera is not available on this device."
                                         : "The photo library is not available on this device.");
        return;
    }
    auto top = AppCentral::instance().currentTopViewController();
    // Without a controller to present from, it ends silently and before a picker is made.
    if (!top) return;
    imgPkrCtrl_ = std::make_shared<UIImagePickerController>();
    imgPkrCtrl_->setDelegate(shared_from_this());
    imgPkrCtrl_->setSourceType(source);
    if (source == UIImagePickerControllerSourceTypeCamera) {
        imgPkrCtrl_->setShowsCameraControls(true);
        imgPkrCtrl_->setAllowsEditing(true);
    }
    top->presentViewController(imgPkrCtrl_, true, nullptr);
}

void PhotoSource::didFinishPickingMediaWithInfo(const std::shared_ptr<UIImagePickerController>& picker,
                                               const UIImagePickerMediaInfo& info) {
    // The image is saved before the picker goes away, and an empty result means that there is no
    // file to report.
    auto name = ImageUtils::saveImageToDirectory(info.originalImage, directory_, nameFormat_);
    picker->dismissViewControllerAnimated(true, nullptr);
    // The picker argument may refer to this very pointer, so it must not be used after the reset.
    imgPkrCtrl_.reset();
    // After a failed save the picker is closed all the same, but the callback is not called.
    if (!name) return;
    std::weak_ptr<PhotoSource> weak = shared_from_this();
    // The name is copied into the task because the local result is gone by the time it runs. The
    // weak pointer drops the answer if the owner has let go meanwhile, and the test of picked_
    // matters because calling an empty std::function throws.
    RunLoop::main().post([weak, fileName = *name] {
        if (auto self = weak.lock(); self && self->picked_) self->picked_(fileName);
    });
}

// Closes and releases the picker without calling picked_, so the owner gets no word of a cancelled
// choice.
void PhotoSource::imagePickerControllerDidCancel(const std::shared_ptr<UIImagePickerController>& picker) {
    picker->dismissViewControllerAnimated(true, nullptr);
    imgPkrCtrl_.reset();
}
