#pragma once
#include <memory>
#include <optional>
#include <string>

class UIColor;
class UIImage;

// Shared work on the photos the application keeps in Documents (receipts under
// "/ImageReceipt", vehicles under "/VehicleImage").
class ImageUtils {
public:
    // The photo folders under Documents, with the leading slash callers pass.
    inline static const std::string kReceiptDirectory = "/ImageReceipt";
    inline static const std::string kVehicleDirectory = "/VehicleImage";
    // Names of new photos: the format filled with a new UUID string, no extension.
    inline static const std::string kReceiptNameFormat = "expenseImage-%@";
    inline static const std::string kVehicleNameFormat = "vehicleImage-%@";
    // Neither side of a stored photo is longer than this, in pixels.
    static constexpr int kMaxPhotoSide = 640;

    // The photo's bitmap turned upright (orientation up, scale 1) and, when a
    // side is longer than 640 pixels, scaled down so the longer side is 640,
    // aspect kept. Turning maps pixels one to one, so nothing is cropped or
    // blurred. Nullptr for a null image; std::logic_error "Invalid image
    // orientation" for an orientation outside the eight known ones.
    static std::shared_ptr<UIImage> scaleAndRotateImage(const std::shared_ptr<UIImage>& image);

    // A 1 x 1 image filled with the colour (transparent for nullptr).
    static std::shared_ptr<UIImage> imageFromColor(const std::shared_ptr<UIColor>& color);

    // Stores a picked photo: the folder Documents + `directory` is made when
    // missing (Documents itself always exists), the photo goes through
    // scaleAndRotateImage and is written as PNG under a new name made from
    // `nameFormat` (kReceiptNameFormat, kVehicleNameFormat). Returns that
    // name; nothing, with the cause logged, when no file was written.
    static std::optional<std::string> saveImageToDirectory(const std::shared_ptr<UIImage>& photo,
                                                           const std::string& directory,
                                                           const std::string& nameFormat);

    // The stored photo Documents + `directory` + "/" + `fileName`; nullptr for
    // a missing or undecodable file and for a name that removeImageFromDirectory
    // would refuse.
    static std::shared_ptr<UIImage> imageFromDirectory(const std::string& directory, const std::string& fileName);

    // Deletes Documents + `directory` (the system's own folder constant, with
    // its leading slash) + "/" + `fileName`. True when the file was removed;
    // false for a missing file. Names can come from a restored backup, so a
    // name that is empty, holds a path separator, "..", or a NUL, or that names
    // a folder, is refused: nothing is deleted and the refusal is logged.
    static bool removeImageFromDirectory(const std::string& directory, const std::string& fileName);
};
