/*
 * Puts a ring layer, built from the given settings, into a view and finds it again as the first
 * sublayer.
 */
#include "shell/loaders/DottedLoaderView.h"

#include "shell/loaders/ZVCustomLoaderData.h"
#include "shell/loaders/ZVLoaderLayer.h"

DottedLoaderView::DottedLoaderView(CGRect, std::shared_ptr<ZVCustomLoaderData> progressLayer)
    : progressLayer_(std::move(progressLayer)) {
    // Tests the member because the parameter has been moved from; without settings no ring is
    // added, and ring() gives null.
    if (progressLayer_) layer()->addSublayer(ZVLoaderLayer::create(*progressLayer_));
}

std::shared_ptr<DottedLoaderView> DottedLoaderView::initWithFrame_prgressLayer(CGRect frame,
                                                                               std::shared_ptr<ZVCustomLoaderData> data) {
    return std::make_shared<DottedLoaderView>(frame, std::move(data));
}

std::shared_ptr<ZVLoaderLayer> DottedLoaderView::ring() const {
    return layer()->sublayers().empty() ? nullptr
                                        : std::dynamic_pointer_cast<ZVLoaderLayer>(layer()->sublayers().front());
}
