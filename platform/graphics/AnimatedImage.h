#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSFileManager.h"
#include "platform/ui/UIGeometry.h"

class UIImage;

// An animated picture: whole frames, each shown for its delay, and how many
// times the animation plays (0: for ever). Decoded from and encoded to GIF
// with giflib; frames are kept composed, ready to show.
class AnimatedImage {
public:
    // The largest picture and the most frames taken from a GIF.
    static constexpr int kLargestSide = 4096;
    static constexpr std::size_t kMostFrames = 2000;
    static constexpr std::size_t kMostPixels = 200'000'000;  // over all frames
    // Browsers' rule: a delay under 20 ms is shown as 100 ms.
    static constexpr double kShortestDelay = 0.02;
    static constexpr double kDefaultDelay = 0.1;

    AnimatedImage(std::vector<std::shared_ptr<UIImage>> frames, std::vector<double> delays, int loopCount);

    // The GIF's frames; nullptr for data that is not a whole GIF, or is too
    // large, with the reason in `error` when given.
    static std::shared_ptr<AnimatedImage> animatedImageWithGIFData(const Bytes& data, std::string* error = nullptr);
    // A GIF of the frames (each quantised to 256 colours of its own), each
    // shown `delays[i]` seconds, looping for ever; nothing when the frames are
    // missing, of different sizes, or cannot be encoded.
    static std::optional<Bytes> GIFData(const std::vector<std::shared_ptr<UIImage>>& frames,
                                        const std::vector<double>& delays, std::string* error = nullptr);

    std::size_t frameCount() const { return frames_.size(); }
    const std::shared_ptr<UIImage>& frameAtIndex(std::size_t index) const { return frames_.at(index); }
    double delayAtIndex(std::size_t index) const { return delays_.at(index); }
    int loopCount() const { return loopCount_; }
    const std::shared_ptr<UIImage>& posterImage() const { return frames_.front(); }
    CGSize size() const;

private:
    std::vector<std::shared_ptr<UIImage>> frames_;
    std::vector<double> delays_;
    int loopCount_;
};
