#pragma once
#include <string>

// Shared work on the photos the application keeps in Documents (receipts under
// "/ImageReceipt", vehicles under "/VehicleImage").
class ImageUtils {
public:
    // Deletes Documents + `directory` (the system's own folder constant, with
    // its leading slash) + "/" + `fileName`. True when the file was removed;
    // false for a missing file. Names can come from a restored backup, so a
    // name that is empty, holds a path separator, "..", or a NUL, or that names
    // a folder, is refused: nothing is deleted and the refusal is logged.
    static bool removeImageFromDirectory(const std::string& directory, const std::string& fileName);
};
