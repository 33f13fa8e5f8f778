#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/UIScrollView.h"

// The web view, as far as a preview of a local document needs it: it loads a
// file and shows it in its scroll view, zoomed to the view's width. A PDF
// shows every page, one under the other; a text file (".csv", ".txt") shows
// its text; any other file, or a missing one, shows nothing. Only the pages
// near the visible part hold a picture, so a long report costs a few pages.
// Pinching zooms the document up to kMaximumZoom times, its pages drawn
// afresh at the size shown; a double tap zooms in on the place tapped, or
// back out when zoomed.
class WKWebView : public UIView {
public:
    // Between two pages of a PDF, in points.
    static constexpr CGFloat kPageGap = 8;
    // Around the text of a text file.
    static constexpr CGFloat kTextMargin = 8;
    static constexpr CGFloat kMaximumZoom = 3;
    // The zoom a double tap brings.
    static constexpr CGFloat kDoubleTapZoom = 2.5;

    // Made through create: the view holds its scroll view only once it is shared.
    static std::shared_ptr<WKWebView> create(CGRect frame);
    explicit WKWebView(CGRect frame);
    ~WKWebView() override;

    const std::shared_ptr<UIScrollView>& scrollView() const { return scrollView_; }
    // Loads the file at `path`; the URL is kept even when nothing could be shown.
    void loadFileURL(const std::string& path);
    const std::optional<std::string>& URL() const { return url_; }
    // The number of pages of the PDF shown; 0 when none is.
    int pageCount() const;
    // The views of what is shown, top to bottom: a PDF's pages, or the blocks
    // of a text file's lines.
    const std::vector<std::shared_ptr<UIView>>& pageViews() const { return pageViews_; }
    // Whether the PDF page at `index` holds its picture now.
    bool isPageDrawn(int index) const;

    void layoutSubviews() override;

private:
    struct PdfDocument;
    class Zooming;
    void build();
    void clear();
    void showPdf(std::unique_ptr<PdfDocument> document);
    bool showText(const std::string& path);
    // Draws the pages in or next to the visible part and lets the others go.
    void drawVisiblePages();
    void doubleTapped(CGPoint point);

    std::shared_ptr<UIScrollView> scrollView_;
    std::shared_ptr<UIView> content_;
    std::vector<std::shared_ptr<UIView>> pageViews_;
    // The zoom each PDF page's picture was drawn at (0: none).
    std::vector<CGFloat> drawnAt_;
    std::shared_ptr<Zooming> zooming_;
    std::unique_ptr<PdfDocument> pdf_;
    std::optional<std::string> url_;
};
