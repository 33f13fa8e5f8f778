/*
 * Decodes GIF bytes once in the constructor, then attaches the shared result to image views and
 * starts or stops them; a failed decode leaves image_ null.
 */
#include "shell/onboarding/GifWrapper.h"

#include "platform/foundation/SystemLog.h"
#include "platform/graphics/AnimatedImage.h"
#include "platform/graphics/AnimatedImageView.h"

GifWrapper::GifWrapper(const Bytes& data) {
    std::string error;
    image_ = AnimatedImage::animatedImageWithGIFData(data, &error);
    if (!image_) SystemLog::write("Error creating GIF image: " + error);
}

void GifWrapper::setGifFor(const std::shared_ptr<AnimatedImageView>& imageView) const {
    // Without an image the view is left untouched, so it keeps what it showed before.
    if (image_ && imageView) imageView->setAnimatedImage(image_, -1);
}

void GifWrapper::startAnimationFor(const std::shared_ptr<AnimatedImageView>& imageView) const {
    if (imageView) imageView->startAnimating();
}

void GifWrapper::stopAnimationFor(const std::shared_ptr<AnimatedImageView>& imageView) const {
    if (imageView) imageView->stopAnimating();
}
