/*
 * Keeps frames and delays as given, and takes the first frame's size for the whole, CGSizeZero
 * without frames.
 */
#include "platform/graphics/AnimatedImage.h"

#include "platform/graphics/UIImage.h"

AnimatedImage::AnimatedImage(std::vector<std::shared_ptr<UIImage>> frames, std::vector<double> delays, int loopCount)
    : frames_(std::move(frames)), delays_(std::move(delays)), loopCount_(loopCount) {}

CGSize AnimatedImage::size() const { return frames_.empty() ? CGSizeZero : frames_.front()->size(); }
