#pragma once
#include <filesystem>
#include <map>
#include <memory>

#include "platform/ui/UIViewController.h"

class UIImage;  // the drawing library's image
class UIImagePickerController;

enum UIImagePickerControllerSourceType {
    UIImagePickerControllerSourceTypePhotoLibrary = 0,
    UIImagePickerControllerSourceTypeCamera = 1,
    UIImagePickerControllerSourceTypeSavedPhotosAlbum = 2,
};

// What the user picked: the photo as taken and, when editing was allowed, the
// cropped one.
struct UIImagePickerMediaInfo {
    std::shared_ptr<UIImage> originalImage;  // UIImagePickerControllerOriginalImage
    std::shared_ptr<UIImage> editedImage;    // UIImagePickerControllerEditedImage
};

class UIImagePickerControllerDelegate {
public:
    virtual ~UIImagePickerControllerDelegate() = default;
    // The delegate dismisses the picker itself.
    virtual void didFinishPickingMediaWithInfo(const std::shared_ptr<UIImagePickerController>& picker,
                                               const UIImagePickerMediaInfo& info) = 0;
    virtual void imagePickerControllerDidCancel(const std::shared_ptr<UIImagePickerController>& picker) = 0;
};

// The system's photo picker on the camera or the photo library. This machine
// has neither: its page is a file dialog (ImageFileDialogView) that opens in
// the person's pictures folder and hands the picture chosen to the delegate,
// as a photo taken or picked would be. UIImagePickerDriver plays the user's choice.
class UIImagePickerController : public UIViewController {
public:
    // Where the file dialog opens: the folder set, else the person's pictures
    // folder (picturesFolder).
    static std::filesystem::path initialDirectory();
    static void setInitialDirectory(std::filesystem::path directory);

    // Whether the device offers the source (camera hardware and the user's
    // permission). The photo library is there unless a test says otherwise;
    // this machine has no camera until a test gives it one.
    static bool isSourceTypeAvailable(UIImagePickerControllerSourceType type);
    static void setSourceTypeAvailable(UIImagePickerControllerSourceType type, bool available);
    static void resetSourceTypes();

    UIImagePickerControllerSourceType sourceType() const { return sourceType_; }
    void setSourceType(UIImagePickerControllerSourceType type) { sourceType_ = type; }
    bool allowsEditing() const { return allowsEditing_; }
    void setAllowsEditing(bool allows) { allowsEditing_ = allows; }
    bool showsCameraControls() const { return showsCameraControls_; }
    void setShowsCameraControls(bool shows) { showsCameraControls_ = shows; }
    std::shared_ptr<UIImagePickerControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<UIImagePickerControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    // The user's choice, told to the delegate (which dismisses the picker).
    void pick(const std::shared_ptr<UIImage>& image);
    void cancelPicking();

    void loadView() override;

private:
    static std::map<UIImagePickerControllerSourceType, bool>& availability();
    static std::filesystem::path& chosenDirectory();

    UIImagePickerControllerSourceType sourceType_ = UIImagePickerControllerSourceTypePhotoLibrary;
    bool allowsEditing_ = false;
    bool showsCameraControls_ = true;
    std::weak_ptr<UIImagePickerControllerDelegate> delegate_;
};

// Plays the user in the photo picker that is on screen (presented from any
// window's root, at the top of its chain of presented controllers).
class UIImagePickerDriver {
public:
    static std::shared_ptr<UIImagePickerController> presentedPicker();
    // The user picks the photo; false when no picker is on screen.
    static bool pickImage(const std::shared_ptr<UIImage>& image);
    // The user taps Cancel; false when no picker is on screen.
    static bool cancel();
};
