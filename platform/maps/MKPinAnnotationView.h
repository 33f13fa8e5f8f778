#pragma once
#include <memory>
#include <string>

#include "platform/ui/UIGeometry.h"

class MKPointAnnotation;
class UIImage;

// The platform's standard pin for an annotation: its image, its size, and the
// offset from the image's centre to the point it marks (the tip stands on it).
class MKPinAnnotationView {
public:
    MKPinAnnotationView(std::shared_ptr<MKPointAnnotation> annotation, std::string reuseIdentifier);

    const std::shared_ptr<UIImage>& image() const { return image_; }
    CGRect bounds() const;
    CGPoint centerOffset() const;

private:
    std::shared_ptr<MKPointAnnotation> annotation_;
    std::string reuseIdentifier_;
    std::shared_ptr<UIImage> image_;
};
