#pragma once
#include <memory>

#include "platform/foundation/NSFileManager.h"

class AnimatedImage;
class AnimatedImageView;

// The welcome page's animated background: GIF bytes decoded once, shown in an
// image view looping for ever, started and stopped there.
class GifWrapper {
public:
    // Bytes that are not a GIF print "Error creating GIF image: " with the
    // reason and leave the wrapper without an image.
    explicit GifWrapper(const Bytes& data);

    const std::shared_ptr<AnimatedImage>& image() const { return image_; }
    void setGifFor(const std::shared_ptr<AnimatedImageView>& imageView) const;
    void startAnimationFor(const std::shared_ptr<AnimatedImageView>& imageView) const;
    void stopAnimationFor(const std::shared_ptr<AnimatedImageView>& imageView) const;

private:
    std::shared_ptr<AnimatedImage> image_;
};
