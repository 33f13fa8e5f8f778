#pragma once
#include <memory>
#include <string>

class UIImage;

// The loaders' images: the resource of that name when the application has
// one, else drawn here (a ring of dots, heavier towards its head), so a
// loader always shows something turning.
std::shared_ptr<UIImage> loaderImageNamed(const std::string& name);
