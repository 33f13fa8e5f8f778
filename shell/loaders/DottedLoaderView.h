#pragma once
#include <memory>

#include "platform/ui/UIView.h"

struct ZVCustomLoaderData;
class ZVLoaderLayer;

// A view carrying a ring of dots (ZVLoaderLayer) made from its settings.
class DottedLoaderView : public UIView {
public:
    // The frame argument is not applied: the ring's own frame places it.
    DottedLoaderView(CGRect frame, std::shared_ptr<ZVCustomLoaderData> progressLayer);
    static std::shared_ptr<DottedLoaderView> initWithFrame_prgressLayer(CGRect frame,
                                                                       std::shared_ptr<ZVCustomLoaderData> data);

    const std::shared_ptr<ZVCustomLoaderData>& progressLayer() const { return progressLayer_; }
    std::shared_ptr<ZVLoaderLayer> ring() const;

private:
    std::shared_ptr<ZVCustomLoaderData> progressLayer_;
};
