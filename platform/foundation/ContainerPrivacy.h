#pragma once
#include <filesystem>

// The user's files are the user's alone, as in a phone's application
// container: what the process creates from now on is owner-only (folders
// 0700, files 0600), and a container made before that is tightened to match.
namespace ContainerPrivacy {
// Sets the process's file-creation mask and tightens the container's root.
void restrictToOwner();
// Takes every permission of group and others from `folder` and from all the
// folders and files below it. Links are left alone and not followed, and a
// file with other names (hard links, perhaps from outside) keeps its mode.
// Returns false when something could not be changed (each such path is
// logged).
bool tighten(const std::filesystem::path& folder);
}  // namespace ContainerPrivacy
