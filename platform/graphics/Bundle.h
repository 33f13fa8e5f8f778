#pragma once
#include <string>

// The application's resource folder (images, sounds). Empty until the
// application or a test sets it: then no resource is found.
class Bundle {
public:
    static const std::string& resourceDirectory();
    static void setResourceDirectory(std::string directory);
    // Whether an image missing from the folder is drawn from the icon set
    // (IconSet) when it has one for the name. Off until the application (or a
    // test that shows screens) turns it on.
    static bool drawsMissingImages();
    static void setDrawsMissingImages(bool draws);
    // Back to no folder and no drawn images (test set-up).
    static void reset();
};
