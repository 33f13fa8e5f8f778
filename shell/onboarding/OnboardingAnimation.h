#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/NSFileManager.h"
#include "platform/ui/UIGeometry.h"

class UIImage;

// The welcome page's animated background, drawn in the application's own
// look: a car drives a winding road from a green pin to a red one, its route
// drawn behind it, while the road's centre line runs. The build writes it as
// the resource "Onboarding_Animation.gif".
namespace OnboardingAnimation {

constexpr int kFrames = 30;
constexpr double kFrameSeconds = 0.1;
// The page it lies behind, in points (and pixels: it is drawn at scale 1).
constexpr CGFloat kWidth = 390;
constexpr CGFloat kHeight = 844;

std::shared_ptr<UIImage> frame(int index);
// Every frame as one endless GIF; nothing when it could not be encoded.
std::optional<Bytes> gifData(std::string* error = nullptr);

}  // namespace OnboardingAnimation
