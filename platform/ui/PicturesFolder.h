#pragma once
#include <filesystem>

// The person's pictures folder, as the desktop names it: XDG_PICTURES_DIR from
// the environment, else from the user-dirs file ($XDG_CONFIG_HOME, else
// ~/.config, "user-dirs.dirs"), else ~/Pictures, else the home folder. A named
// folder that does not exist is passed over.
std::filesystem::path picturesFolder();

// The home folder ($HOME), else the working folder.
std::filesystem::path homeFolder();
