#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/UIImagePickerController.h"

// Asks for a photo as the editors do: an action sheet ("Take Photo",
// "Library", "Cancel") in a window of its own, then the system's picker
// presented from the top controller. A picked photo (as taken, not the edited
// one) is stored upright, at most 640 pixels long, as PNG in the Documents
// folder; `picked` then gets its file name on the next turn of the main loop.
// The owner keeps the object while the picker is up.
class PhotoSource : public UIImagePickerControllerDelegate, public std::enable_shared_from_this<PhotoSource> {
public:
    using Picked = std::function<void(const std::string& fileName)>;

    // `directory` and `nameFormat` as ImageUtils::saveImageToDirectory takes them.
    PhotoSource(std::string directory, std::string nameFormat, Picked picked);

    // The sheet titled `title`.
    void offer(const std::string& title);
    // Presents the picker on the source; a camera the device lacks (or may not
    // use) gets a message instead.
    void present(UIImagePickerControllerSourceType source);

    void didFinishPickingMediaWithInfo(const std::shared_ptr<UIImagePickerController>& picker,
                                       const UIImagePickerMediaInfo& info) override;
    void imagePickerControllerDidCancel(const std::shared_ptr<UIImagePickerController>& picker) override;

private:
    std::string directory_;
    std::string nameFormat_;
    Picked picked_;
    std::shared_ptr<UIImagePickerController> imgPkrCtrl_;
};
