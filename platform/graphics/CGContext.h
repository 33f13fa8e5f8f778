#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/TextStyle.h"
#include "platform/ui/CGAffineTransform.h"
#include "platform/ui/UIGeometry.h"

typedef struct _cairo cairo_t;
class GlyphRun;
class TextLayout;
class UIColor;
class UIImage;

// A drawing context over a cairo surface (an image, a PDF page). Coordinates
// are points with y growing downwards, as in the platform's image and PDF
// contexts. Fill and stroke colours, line width, transform, clip and alpha
// are part of the state that saveGState / restoreGState keep.
class CGContext {
public:
    // Draws through `cr` and keeps a reference to it; the line width starts at 1.
    explicit CGContext(cairo_t* cr);
    ~CGContext();
    CGContext(const CGContext&) = delete;
    CGContext& operator=(const CGContext&) = delete;

    void saveGState();
    // Restoring more often than saving does nothing.
    void restoreGState();

    void translateCTM(CGFloat tx, CGFloat ty);
    void scaleCTM(CGFloat sx, CGFloat sy);
    // Applies x' = a x + c y + tx, y' = b x + d y + ty before the current
    // transform; a matrix that cannot be inverted is ignored (it would leave
    // the context unusable).
    void concatCTM(CGFloat a, CGFloat b, CGFloat c, CGFloat d, CGFloat tx, CGFloat ty);
    // The same with a transform; one that cannot be inverted is ignored.
    void concatCTM(const CGAffineTransform& t) { concatCTM(t.a, t.b, t.c, t.d, t.tx, t.ty); }

    // Nullptr paints nothing (a clear colour).
    void setFillColor(const std::shared_ptr<UIColor>& color);
    void setStrokeColor(const std::shared_ptr<UIColor>& color);
    void setLineWidth(CGFloat width);
    // Multiplies everything drawn afterwards, 0...1.
    void setAlpha(CGFloat alpha);

    // Path building; the path is used up by fill, stroke and clip.
    void beginPath();
    void moveToPoint(CGFloat x, CGFloat y);
    void addLineToPoint(CGFloat x, CGFloat y);
    // A line towards (x1, y1) turning into an arc of `radius` tangent to the
    // line from (x1, y1) to (x2, y2).
    void addArcToPoint(CGFloat x1, CGFloat y1, CGFloat x2, CGFloat y2, CGFloat radius);
    void addRect(CGRect rect);
    // Corner radius clamped to half the shorter side.
    void addRoundedRect(CGRect rect, CGFloat cornerRadius);
    void closePath();
    void fillPath();
    void strokePath();
    void fillAndStrokePath();
    // Intersects the clip with the current path.
    void clip();

    void fillRect(CGRect rect);
    void fillRoundedRect(CGRect rect, CGFloat cornerRadius);
    void strokeRoundedRect(CGRect rect, CGFloat cornerRadius);
    void strokeLine(CGPoint from, CGPoint to);
    void clipToRect(CGRect rect);

    // The bitmap as the platform's low-level image drawing places it: its
    // first row at the rectangle's bottom edge, orientation ignored. Code that
    // flips the context first gets an upright image.
    void drawImage(CGRect rect, const UIImage& image);
    // The image upright (its orientation applied), filling the rectangle.
    void drawImageInRect(const UIImage& image, CGRect rect);
    // The image as a template: its shape (alpha) filled with `color`.
    void drawTemplateImageInRect(const UIImage& image, CGRect rect, const std::shared_ptr<UIColor>& color);

    // The text set in the rectangle's width and drawn from its top; the lines
    // that do not fit in its height are left out (the first line always
    // shows). A rectangle of infinite height never leaves lines out.
    void drawTextInRect(const std::string& text, CGRect rect, const TextStyle& style);
    // The same with a text already laid out for the rectangle's width (one
    // measured and drawn, or drawn many times); nullptr colour draws black.
    void drawTextLayout(const TextLayout& layout, CGRect rect, const std::shared_ptr<UIColor>& color);
    // Shows the texts gathered in `run` (in the context's alpha) and empties it.
    void showGlyphRun(GlyphRun& run);

    // Everything drawn until the matching end is composed first and laid over
    // the page once, with the alpha in force at the begin (a view's opacity).
    void beginTransparencyLayer();
    void endTransparencyLayer();

    cairo_t* cairo() const { return cr_; }

private:
    struct Rgba {
        double r = 0, g = 0, b = 0, a = 1;
    };
    struct State {
        Rgba fill;
        Rgba stroke;
        double alpha = 1;
    };
    void setSource(const Rgba& color);
    void paintImage(const UIImage& image);

    cairo_t* cr_;
    State state_;
    std::vector<State> saved_;
    std::vector<State> layers_;
};
