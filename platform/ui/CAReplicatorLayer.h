#pragma once
#include <memory>

#include "platform/ui/CALayer.h"

// A layer that shows its sublayers `instanceCount` times, each copy moved by
// the instance transform from the one before and started `instanceDelay`
// seconds later.
class CAReplicatorLayer : public CALayer {
public:
    long instanceCount() const { return instanceCount_; }
    void setInstanceCount(long count) { instanceCount_ = count; }
    double instanceDelay() const { return instanceDelay_; }
    void setInstanceDelay(double seconds) { instanceDelay_ = seconds; }
    // Applied about the layer's centre.
    CGAffineTransform instanceTransform() const { return instanceTransform_; }
    void setInstanceTransform(CGAffineTransform transform) { instanceTransform_ = transform; }
    const std::shared_ptr<UIColor>& instanceColor() const { return instanceColor_; }
    void setInstanceColor(std::shared_ptr<UIColor> color) { instanceColor_ = std::move(color); }
    bool preservesDepth() const { return preservesDepth_; }
    void setPreservesDepth(bool preserves) { preservesDepth_ = preserves; }

private:
    long instanceCount_ = 1;
    double instanceDelay_ = 0;
    CGAffineTransform instanceTransform_ = CGAffineTransformIdentity;
    std::shared_ptr<UIColor> instanceColor_ = UIColor::whiteColor();
    bool preservesDepth_ = false;
};
