#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/UIGeometry.h"

class UIImage;
class UIView;
class UIWindow;

// Draws a view tree as the screen would show it: each view's shadow,
// background and corner radius, what its drawRect draws, its layer's own
// sublayers, its subviews (clipped when it clips to bounds) and its border,
// with its transform and alpha; hidden views and their subtrees are left out.
// Model values are drawn (animations show their final state), unless the
// screen is drawn at a moment: then running animations show as they stand.
class ViewRenderer {
public:
    // The view and its subviews in an image of its bounds size at `scale`
    // (the main screen's scale when 0). Nullptr for a null or empty view.
    static std::shared_ptr<UIImage> renderViewToImage(const std::shared_ptr<UIView>& view, CGFloat scale = 0);

    // The window at the main screen's scale, written as a PNG file; the
    // reason when it could not be drawn or written.
    static std::optional<std::string> renderWindowToPNG(const std::shared_ptr<UIWindow>& window,
                                                       const std::string& path);

    // The whole screen as a person sees it: every visible window of the
    // application, back to front, each at its place, at `scale` (the main
    // screen's scale when 0). Nullptr when the screen has no area. At a moment
    // on the run loop's clock (`atTime`), as the animations stand then (see
    // CAPresentation): what the window shows while they run.
    static std::shared_ptr<UIImage> renderScreenToImage(CGFloat scale = 0, std::optional<double> atTime = std::nullopt);
    // The same at the main screen's scale, written as a PNG file. The reason
    // when it could not be drawn or written.
    static std::optional<std::string> renderScreenToPNG(const std::string& path);
};
