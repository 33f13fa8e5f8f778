#include "platform/web/WKWebView.h"

#include <poppler-document.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

#include <cstring>
#include <vector>

#include "platform/graphics/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIScreen.h"

namespace {
struct RenderedPage {
    std::shared_ptr<UIImage> image;
    int pages = 0;
};

// The first page at `width` points, or nothing for a file that is not a readable PDF.
RenderedPage renderFirstPage(const std::string& path, CGFloat width) {
    std::unique_ptr<poppler::document> document(poppler::document::load_from_file(path));
    if (!document || document->is_locked() || document->pages() < 1) return {};
    std::unique_ptr<poppler::page> page(document->create_page(0));
    if (!page) return {};
    const double pageWidth = page->page_rect().width();
    if (pageWidth <= 0 || width <= 0) return {};
    const CGFloat scale = UIScreen::mainScreen().scale();
    const double dpi = 72.0 * width / pageWidth * scale;
    poppler::page_renderer renderer;
    renderer.set_render_hint(poppler::page_renderer::antialiasing, true);
    renderer.set_render_hint(poppler::page_renderer::text_antialiasing, true);
    poppler::image picture = renderer.render_page(page.get(), dpi, dpi);
    if (!picture.is_valid() || picture.format() != poppler::image::format_argb32) return {};
    const int w = picture.width();
    const int h = picture.height();
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
        std::memcpy(pixels.data() + static_cast<std::size_t>(y) * w,
                    picture.const_data() + static_cast<std::size_t>(y) * picture.bytes_per_row(),
                    static_cast<std::size_t>(w) * 4);
    return {UIImage::imageWithPixels(w, h, scale, std::move(pixels)), document->pages()};
}
}  // namespace

WKWebView::WKWebView(CGRect frame) : UIView(frame) {
    scrollView_ = std::make_shared<UIScrollView>(CGRectMake(0, 0, frame.size.width, frame.size.height));
    content_ = std::make_shared<UIView>();
    page_ = std::make_shared<UIImageView>();
    content_->addSubview(page_);
    scrollView_->addSubview(content_);
    addSubview(scrollView_);
}

void WKWebView::loadFileURL(const std::string& path) {
    url_ = path;
    const CGFloat width = bounds().size.width;
    RenderedPage rendered = renderFirstPage(path, width);
    pageCount_ = rendered.pages;
    page_->setImage(rendered.image);
    const CGFloat height = rendered.image ? rendered.image->size().height : 0;
    content_->setFrame(CGRectMake(0, 0, width, height));
    page_->setFrame(content_->bounds());
    scrollView_->setContentSize(CGSizeMake(width, height));
}

void WKWebView::layoutSubviews() { scrollView_->setFrame(bounds()); }
