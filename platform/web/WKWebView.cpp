/*
 * Shows a PDF or text file as a column of views inside a zoomable scroll view. Loading first drops
 * the previous document, then picks a builder by file extension; the builder stacks the views in
 * the content view and sizes it, and the scroll view takes its content size from there. PDF pages
 * start out as blank image views, and their pictures are rendered or released by one drawing
 * routine that loading, scrolling, the end of a zoom and layout all call. That routine relies on
 * the poppler pages, the page views and the recorded zooms sharing the same index. Text blocks use
 * the same list of views but have no document behind them, so drawing skips them.
 */
#include "platform/web/WKWebView.h"

#include <poppler-document.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/foundation/NSFileManager.h"
#include "platform/graphics/UIFont.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIScrollViewDelegate.h"
#include "platform/ui/UITapGestureRecognizer.h"

namespace {

// Lines of a text file per label: measuring and drawing stay cheap however
// long the file is.
constexpr std::size_t kLinesPerBlock = 40;
constexpr CGFloat kTextSize = 13;
// The widest picture of a page, in pixels: a page zoomed in on a dense
// screen is drawn no finer, so a few pages' pictures stay within memory.
constexpr double kWidestPagePixels = 2400;

// Tells the web view of every scroll, so it draws the pages coming into view.
class PageScrollView : public UIScrollView {
public:
    using UIScrollView::UIScrollView;
    std::function<void()> onScroll;

protected:
    // The callback is set after construction, so a scroll reported before that is ignored.
    void didScroll() override {
        if (onScroll) onScroll();
    }
};

// The result keeps its dot: "Report.PDF" gives ".pdf", and a name without an extension gives an
// empty string.
std::string lowercaseExtension(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

// The page at `width` points, or nothing when poppler cannot draw it.
std::shared_ptr<UIImage> renderPage(poppler::page& page, CGFloat width) {
    const double pageWidth = page.page_rect().width();
    // Both values are divisors below.
    if (pageWidth <= 0 || width <= 0) return nullptr;
    const CGFloat scale = std::min<double>(UIScreen::mainScreen().scale(), kWidestPagePixels / width);
    // Poppler measures a page in points of 1/72 inch, so 72 dpi gives one pixel per point. A page
    // 612 points wide, shown at 306 with scale 2, renders at 72 * 306 / 612 * 2 = 72 dpi, which is
    // 612 pixels across. At a width of 1200 the scale is at most 2400 / 1200 = 2, even on a screen
    // of scale 3.
    const double dpi = 72.0 * width / pageWidth * scale;
    poppler::page_renderer renderer;
    renderer.set_render_hint(poppler::page_renderer::antialiasing, true);
    renderer.set_render_hint(poppler::page_renderer::text_antialiasing, true);
    poppler::image picture = renderer.render_page(&page, dpi, dpi);
    // The copy below takes four bytes for each pixel, which holds only for this format.
    if (!picture.is_valid() || picture.format() != poppler::image::format_argb32) return nullptr;
    const int w = picture.width();
    const int h = picture.height();
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    // Copied row by row, because poppler's rows may be padded beyond w * 4 bytes while the target
    // is packed tightly.
    for (int y = 0; y < h; ++y)
        std::memcpy(pixels.data() + static_cast<std::size_t>(y) * w,
                    picture.const_data() + static_cast<std::size_t>(y) * picture.bytes_per_row(),
                    static_cast<std::size_t>(w) * 4);
    return UIImage::imageWithPixels(w, h, scale, std::move(pixels));
}

}  // namespace

// What pinching scales: the document's content view; once zoomed, the pages
// are drawn again at the size shown.
class WKWebView::Zooming : public UIScrollViewDelegate {
public:
    // Weak, as the web view owns the content; once that is gone there is nothing to zoom.
    std::weak_ptr<UIView> content;
    std::function<void()> zoomed;

    std::shared_ptr<UIView> viewForZoomingInScrollView(const std::shared_ptr<UIScrollView>&) override {
        return content.lock();
    }
    void scrollViewDidEndZooming(const std::shared_ptr<UIScrollView>&, const std::shared_ptr<UIView>&,
                                 CGFloat) override {
        if (zoomed) zoomed();
    }
};

struct WKWebView::PdfDocument {
    // Declared before the pages so that it is destroyed after them: members go in reverse order,
    // and poppler's pages refer to their document.
    std::unique_ptr<poppler::document> document;
    std::vector<std::unique_ptr<poppler::page>> pages;

    // Nothing for a file that is not a readable PDF with at least one page.
    static std::unique_ptr<PdfDocument> open(const std::string& path) {
        auto pdf = std::make_unique<PdfDocument>();
        pdf->document.reset(poppler::document::load_from_file(path));
        if (!pdf->document || pdf->document->is_locked() || pdf->document->pages() < 1) return nullptr;
        for (int i = 0; i < pdf->document->pages(); ++i) {
            std::unique_ptr<poppler::page> page(pdf->document->create_page(i));
            // One page that cannot be read or has no area refuses the whole file. It also lets
            // showPdf divide by the page width without checking.
            if (!page || page->page_rect().width() <= 0 || page->page_rect().height() <= 0) return nullptr;
            pdf->pages.push_back(std::move(page));
        }
        return pdf;
    }
};

// Building is a separate step because it calls shared_from_this, which throws until a shared_ptr
// owns the view.
std::shared_ptr<WKWebView> WKWebView::create(CGRect frame) {
    auto view = std::make_shared<WKWebView>(frame);
    view->build();
    return view;
}

WKWebView::WKWebView(CGRect frame) : UIView(frame) {}

// Out of line: the PDF document's type is known only here.
WKWebView::~WKWebView() = default;

void WKWebView::build() {
    const CGSize size = bounds().size;
    auto scrollView = std::make_shared<PageScrollView>(CGRectMake(0, 0, size.width, size.height));
    // The closures below are held by objects this view owns, so a strong pointer in them would
    // keep the view alive for ever.
    std::weak_ptr<WKWebView> weak = std::static_pointer_cast<WKWebView>(shared_from_this());
    scrollView->onScroll = [weak] {
        if (auto self = weak.lock()) self->drawVisiblePages();
    };
    scrollView->setAlwaysBounceVertical(true);
    scrollView->setMinimumZoomScale(1);
    scrollView->setMaximumZoomScale(kMaximumZoom);
    scrollView_ = scrollView;
    content_ = std::make_shared<UIView>();
    scrollView_->addSubview(content_);
    zooming_ = std::make_shared<Zooming>();
    zooming_->content = content_;
    zooming_->zoomed = [weak] {
        if (auto self = weak.lock()) self->drawVisiblePages();
    };
    scrollView_->setDelegate(zooming_);
    auto doubleTap = std::make_shared<UITapGestureRecognizer>([weak](const std::shared_ptr<UIGestureRecognizer>& tap) {
        if (auto self = weak.lock()) self->doubleTapped(tap->locationInView(self->scrollView_));
    });
    doubleTap->setNumberOfTapsRequired(2);
    scrollView_->addGestureRecognizer(doubleTap);
    addSubview(scrollView_);
}

void WKWebView::doubleTapped(CGPoint point) {
    // Any zoom above the minimum counts as zoomed in, including one reached by pinching.
    if (scrollView_->zoomScale() > scrollView_->minimumZoomScale()) {
        scrollView_->setZoomScale(scrollView_->minimumZoomScale(), true);
        return;
    }
    // The place tapped comes to the middle, kDoubleTapZoom times larger.
    const CGPoint middle = content_->convertPoint_fromView(point, scrollView_);
    const CGSize shown = scrollView_->bounds().size;
    // The part of the document that fills the view at that zoom: a view 390 points wide shows 390
    // / 2.5 = 156 of them.
    const CGSize seen = CGSizeMake(shown.width / kDoubleTapZoom, shown.height / kDoubleTapZoom);
    scrollView_->zoomToRect(CGRectMake(middle.x - seen.width / 2, middle.y - seen.height / 2, seen.width, seen.height),
                            true);
}

int WKWebView::pageCount() const { return pdf_ ? static_cast<int>(pdf_->pages.size()) : 0; }

bool WKWebView::isPageDrawn(int index) const {
    // A text file's blocks are in pageViews_ too, but without a PDF the answer is false for them.
    if (!pdf_ || index < 0 || index >= static_cast<int>(pageViews_.size())) return false;
    auto page = std::dynamic_pointer_cast<UIImageView>(pageViews_[static_cast<std::size_t>(index)]);
    return page && page->image();
}

void WKWebView::clear() {
    // A new document starts at the width of the view.
    if (scrollView_ && scrollView_->zoomScale() != 1) scrollView_->setZoomScale(1);
    for (const auto& page : pageViews_) page->removeFromSuperview();
    pageViews_.clear();
    drawnAt_.clear();
    pdf_.reset();
    if (content_) content_->setBackgroundColor(nullptr);
}

void WKWebView::loadFileURL(const std::string& path) {
    // Set before anything can fail, so the URL names the last file asked for, shown or not.
    url_ = path;
    clear();
    if (!content_) return;
    const std::string extension = lowercaseExtension(path);
    bool shown = false;
    if (extension == ".pdf") {
        if (auto pdf = PdfDocument::open(path)) {
            showPdf(std::move(pdf));
            shown = true;
        }
    } else if (extension == ".csv" || extension == ".txt") {
        shown = showText(path);
    }
    // An empty document, so nothing of the previous file's size remains to scroll through.
    if (!shown) content_->setFrame(CGRectMake(0, 0, bounds().size.width, 0));
    scrollView_->setContentSize(content_->frame().size);
    scrollView_->setContentOffset(scrollView_->minimumContentOffset());
    // Draws the first pages without waiting for a scroll.
    drawVisiblePages();
}

void WKWebView::showPdf(std::unique_ptr<PdfDocument> document) {
    pdf_ = std::move(document);
    const CGFloat width = bounds().size.width;
    CGFloat y = 0;
    for (const auto& page : pdf_->pages) {
        const auto rect = page->page_rect();
        // Keeps the page's proportions: a 612 by 792 page in a view 390 wide becomes about 505
        // high.
        const CGFloat height = width * rect.height() / rect.width();
        if (y > 0) y += kPageGap;
        auto view = std::make_shared<UIImageView>(CGRectMake(0, y, width, height));
        // A page without a picture yet shows as blank paper.
        view->setBackgroundColor(UIColor::whiteColor());
        content_->addSubview(view);
        pageViews_.push_back(view);
        y += height;
    }
    // Kept the same length as pageViews_; drawVisiblePages indexes both together.
    drawnAt_.assign(pageViews_.size(), 0);
    content_->setFrame(CGRectMake(0, 0, width, y));
}

// Returns false, with no view added, when the file cannot be read or holds a NUL. An empty file
// counts as shown: a blank page of just the two margins.
bool WKWebView::showText(const std::string& path) {
    const auto bytes = NSFileManager::contentsAtPath(path);
    if (!bytes) return false;
    const std::string text(bytes->begin(), bytes->end());
    // Not text: a NUL byte never occurs in a text file.
    if (text.find('\0') != std::string::npos) return false;

    const CGFloat width = bounds().size.width;
    const CGFloat textWidth = std::max<CGFloat>(0, width - 2 * kTextMargin);
    CGFloat y = kTextMargin;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = start;
        for (std::size_t lines = 0; lines < kLinesPerBlock && end < text.size(); ++lines) {
            const std::size_t newline = text.find('\n', end);
            // The end lies past the newline, so the next search starts on a new line; a last line
            // without a newline ends at the text's end. A file of 100 lines gives blocks of 40, 40
            // and 20.
            end = newline == std::string::npos ? text.size() : newline + 1;
        }
        std::string block = text.substr(start, end - start);
        while (!block.empty() && (block.back() == '\n' || block.back() == '\r')) block.pop_back();
        start = end;
        auto label = std::make_shared<UILabel>();
        label->setFont(UIFont::systemFontOfSize(kTextSize));
        label->setNumberOfLines(0);
        label->setLineBreakMode(NSLineBreakMode::ByWordWrapping);
        label->setText(block);
        // Rounded up, so a fraction of a point does not cut into the last line.
        const CGFloat height = std::ceil(label->sizeThatFits(CGSizeMake(textWidth, 0)).height);
        label->setFrame(CGRectMake(kTextMargin, y, textWidth, height));
        content_->addSubview(label);
        pageViews_.push_back(label);
        y += height;
    }
    // Text shows on a white page, as a browser shows it.
    content_->setBackgroundColor(UIColor::whiteColor());
    // y already includes the top margin, so only the bottom one is added.
    content_->setFrame(CGRectMake(0, 0, width, y + kTextMargin));
    return true;
}

void WKWebView::drawVisiblePages() {
    // Past this check every entry of pageViews_ is an image view made by showPdf, which the
    // unchecked cast below depends on; text labels exist only while pdf_ is null.
    if (!pdf_ || !scrollView_) return;
    // The visible part and a screen above and below it, so a scroll finds the
    // next page drawn; in the pages' own coordinates, which zooming scales.
    const CGFloat zoom = scrollView_->zoomScale();
    // With an offset of 1000, a height of 800 and a zoom of 2, top is 500 and height 400, so pages
    // touching 100 to 1300 are kept drawn.
    const CGFloat top = scrollView_->contentOffset().y / zoom;
    // At least one point, so a view that has no height yet still has a band to draw in.
    const CGFloat height = std::max<CGFloat>(scrollView_->bounds().size.height, 1) / zoom;
    const CGFloat from = top - height;
    const CGFloat to = top + 2 * height;
    for (std::size_t i = 0; i < pageViews_.size(); ++i) {
        auto view = std::static_pointer_cast<UIImageView>(pageViews_[i]);
        const CGRect frame = view->frame();
        const bool near = frame.origin.y < to && frame.origin.y + frame.size.height > from;
        // A picture drawn at another zoom is replaced. A page that failed to render has no image,
        // so it is tried again on each call while it is near.
        if (near && (!view->image() || drawnAt_[i] != zoom)) {
            // As large as it is shown, so zoomed text stays sharp.
            view->setImage(renderPage(*pdf_->pages[i], frame.size.width * zoom));
            drawnAt_[i] = zoom;
        } else if (!near && view->image()) {
            // Releasing the pictures of distant pages bounds the memory a long document takes.
            view->setImage(nullptr);
            drawnAt_[i] = 0;
        }
    }
}

// A taller view brings more pages into reach, so drawing follows the new frame.
void WKWebView::layoutSubviews() {
    if (!scrollView_) return;
    scrollView_->setFrame(bounds());
    drawVisiblePages();
}
