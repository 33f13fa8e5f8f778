#include "platform/graphics/ViewRenderer.h"

#include <algorithm>
#include <cmath>

#include <cairo.h>

#include "platform/foundation/NSFileManager.h"
#include "platform/graphics/CGContext.h"
#include "platform/graphics/ControlDrawing.h"
#include "platform/graphics/UIGraphicsImageRenderer.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/CAPresentation.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIView.h"
#include "platform/ui/UIWindow.h"

namespace {

bool visible(const std::shared_ptr<UIColor>& color) { return color && color->alpha() > 0; }

// The animations' moment while a picture is drawn as it stands then; none
// draws the model values.
const CAPresentation* presentation = nullptr;

CAPresentation::Look lookOf(const CALayer& layer) {
    if (presentation) return presentation->lookOf(layer);
    CAPresentation::Look look;
    look.opacity = std::isfinite(layer.opacity()) ? layer.opacity() : 1;
    look.position = layer.position();
    look.bounds = layer.bounds();
    look.transform = layer.affineTransform();
    look.backgroundColor = layer.backgroundColor();
    return look;
}

CGRect box(const CAPresentation::Look& look) { return CGRect{{0, 0}, look.bounds.size}; }

// A soft shadow under the layer's box: rings of the box shape, grown and
// shrunk across the blur radius and added up, give the blurred edge's ramp.
void drawShadow(CGContext& context, const CALayer& layer, const CAPresentation::Look& look) {
    if (layer.shadowOpacity() <= 0 || !visible(layer.shadowColor())) return;
    // A layer that clips to its bounds clips its own shadow away, and only a
    // filled box casts one (the shape of other content is not traced).
    if (layer.masksToBounds() || !visible(look.backgroundColor)) return;
    CGRect shape = box(look);
    shape.origin.x += layer.shadowOffset().width;
    shape.origin.y += layer.shadowOffset().height;
    CGFloat radius = std::max<CGFloat>(0, layer.shadowRadius());
    auto color = layer.shadowColor();
    context.saveGState();
    context.setAlpha(std::clamp<double>(layer.shadowOpacity(), 0, 1));
    context.beginTransparencyLayer();
    cairo_t* cr = context.cairo();
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    const int steps = radius < 0.5 ? 1 : std::clamp(static_cast<int>(std::ceil(radius * 2)), 2, 16);
    for (int i = 0; i < steps; ++i) {
        CGFloat spread = steps == 1 ? 0 : radius * (1 - 2 * (i + 0.5) / steps);
        CGRect ring{{shape.origin.x - spread, shape.origin.y - spread},
                    {shape.size.width + 2 * spread, shape.size.height + 2 * spread}};
        if (ring.size.width <= 0 || ring.size.height <= 0) continue;
        context.setFillColor(UIColor::colorWithRed(color->red(), color->green(), color->blue(),
                                                   color->alpha() / steps));
        context.fillRoundedRect(ring, std::max<CGFloat>(0, layer.cornerRadius() + spread));
    }
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    context.endTransparencyLayer();
    context.restoreGState();
}

void drawPlacedLayer(CGContext& context, CALayer& layer, bool asRoot);

void drawContents(CGContext& context, CALayer& layer) {
    CGRect bounds = layer.bounds();
    if (UIView* view = layer.owningView()) {
        // drawRect paints the view's own backing store: nothing outside its bounds.
        context.saveGState();
        context.clipToRect(bounds);
        drawViewContents(context, *view);
        view->drawRect(context);
        context.restoreGState();
        view->clearNeedsDisplay();
    }
    for (const auto& sublayer : layer.sublayers()) {
        if (sublayer) drawPlacedLayer(context, *sublayer, false);
    }
    if (UIView* view = layer.owningView()) {
        // Copied: a drawRect may not change the tree, but the copy keeps the
        // walk safe if one does.
        auto subviews = view->subviews();
        for (const auto& subview : subviews) {
            if (subview) drawPlacedLayer(context, *subview->layer(), false);
        }
        context.saveGState();
        context.clipToRect(bounds);
        drawViewOverlay(context, *view);
        context.restoreGState();
    }
}

// The root of a picture fills it: its own place and transform in its
// superview do not count, its look (alpha, hidden, corners) does.
void drawPlacedLayer(CGContext& context, CALayer& layer, bool asRoot) {
    const CAPresentation::Look look = lookOf(layer);
    double alpha = std::clamp<double>(look.opacity, 0, 1);
    CGAffineTransform t = look.transform;
    CGRect bounds = look.bounds;
    if (layer.isHidden() || alpha <= 0 || (!asRoot && !CGAffineTransformIsInvertible(t)) || bounds.size.width < 0 ||
        bounds.size.height < 0) {
        return;
    }
    context.saveGState();
    if (!asRoot) {
        // The transform turns and scales about the position (the view's centre).
        context.translateCTM(look.position.x, look.position.y);
        context.concatCTM(t);
        context.translateCTM(-bounds.size.width / 2, -bounds.size.height / 2);
    }
    if (alpha < 1) {
        context.setAlpha(alpha);
        context.beginTransparencyLayer();
    }

    CGRect frame = box(look);
    CGFloat corner = std::max<CGFloat>(0, layer.cornerRadius());
    drawShadow(context, layer, look);
    if (visible(look.backgroundColor)) {
        context.setFillColor(look.backgroundColor);
        context.fillRoundedRect(frame, corner);
    }

    context.saveGState();
    if (layer.masksToBounds()) {
        context.beginPath();
        context.addRoundedRect(frame, corner);
        context.clip();
    }
    // Contents and sublayers are placed in the bounds' own coordinates.
    context.translateCTM(-bounds.origin.x, -bounds.origin.y);
    drawContents(context, layer);
    context.restoreGState();

    CGFloat border = layer.borderWidth();
    if (border > 0 && visible(layer.borderColor())) {
        // The border lies inside the box, over everything else.
        CGFloat half = border / 2;
        CGRect inset{{half, half}, {frame.size.width - border, frame.size.height - border}};
        if (inset.size.width > 0 && inset.size.height > 0) {
            context.setStrokeColor(layer.borderColor());
            context.setLineWidth(border);
            context.strokeRoundedRect(inset, std::max<CGFloat>(0, corner - half));
        }
    }

    if (alpha < 1) context.endTransparencyLayer();
    context.restoreGState();
}

}  // namespace

std::shared_ptr<UIImage> ViewRenderer::renderViewToImage(const std::shared_ptr<UIView>& view, CGFloat scale) {
    if (!view) return nullptr;
    if (scale <= 0) scale = UIScreen::mainScreen().scale();
    // The screen lays views out before it draws them (tables fill their rows).
    view->layoutIfNeeded();
    CALayer& layer = *view->layer();
    return UIGraphicsImageRenderer(layer.bounds().size, scale).imageWithActions(
        [&](CGContext& context) { drawPlacedLayer(context, layer, true); });
}

namespace {
std::optional<std::string> writePNG(const std::shared_ptr<UIImage>& image, const std::string& path) {
    auto png = UIImagePNGRepresentation(image);
    if (!png) return "The picture could not be encoded as PNG";
    if (!NSFileManager::createFileAtPath(path, *png)) return "Cannot write " + path;
    return std::nullopt;
}
}  // namespace

std::shared_ptr<UIImage> ViewRenderer::renderScreenToImage(CGFloat scale, std::optional<double> atTime) {
    const UIScreen& screen = UIScreen::mainScreen();
    if (scale <= 0) scale = screen.scale();
    auto windows = UIApplication::sharedApplication().windowsFrontToBack();
    std::reverse(windows.begin(), windows.end());
    for (const auto& window : windows) {
        if (window) window->layoutIfNeeded();
    }
    std::optional<CAPresentation> moment;
    if (atTime) moment.emplace(*atTime);
    return UIGraphicsImageRenderer(screen.bounds().size, scale).imageWithActions([&](CGContext& context) {
        presentation = moment ? &*moment : nullptr;
        struct Reset {
            ~Reset() { presentation = nullptr; }
        } reset;
        for (const auto& window : windows) {
            if (!window || window->isHidden()) continue;
            // A window's frame is in screen coordinates; its position is its centre there.
            drawPlacedLayer(context, *window->layer(), false);
        }
    });
}

std::optional<std::string> ViewRenderer::renderScreenToPNG(const std::string& path) {
    auto image = renderScreenToImage();
    if (!image) return "The screen has no area to draw";
    return writePNG(image, path);
}

std::optional<std::string> ViewRenderer::renderWindowToPNG(const std::shared_ptr<UIWindow>& window,
                                                         const std::string& path) {
    if (!window) return "No window to draw";
    auto image = renderViewToImage(window, UIScreen::mainScreen().scale());
    if (!image) return "The window has no area to draw";
    return writePNG(image, path);
}
