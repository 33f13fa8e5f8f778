#pragma once
#include <filesystem>

// The application's container folder and its standard sub-folders. The root is
// $DRIVLO_HOME, else $XDG_DATA_HOME/drivlo, else ~/.local/share/drivlo; each
// call reads the environment again and creates the folder when missing.
namespace Container {
std::filesystem::path root();
// The user's data folder by the XDG rules: $XDG_DATA_HOME when it is an
// absolute path (a relative one is ignored), else ~/.local/share. Not created.
std::filesystem::path dataHome();
std::filesystem::path applicationSupportDirectory();  // Library/Application Support
std::filesystem::path documentDirectory();            // Documents
std::filesystem::path preferencesDirectory();         // Library/Preferences
std::filesystem::path temporaryDirectory();           // tmp
}  // namespace Container
