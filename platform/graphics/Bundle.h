#pragma once
#include <string>

// The application's resource folder (images, sounds). Empty until the
// application or a test sets it: then no resource is found.
class Bundle {
public:
    static const std::string& resourceDirectory();
    static void setResourceDirectory(std::string directory);
    // Back to no folder (test set-up).
    static void reset();
};
