#pragma once
#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-image.h>
#include <poppler/cpp/poppler-page-renderer.h>
#include <poppler/cpp/poppler-page.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A report PDF as a real reader sees it: pages, their sizes and their words
// with the boxes they sit in (points from the page's top-left corner).
struct PdfWord {
    std::string text;
    double x, y, width, height;
};

struct PdfPage {
    double width = 0, height = 0;
    std::string text;  // in reading order
    std::vector<PdfWord> words;

    // The first word equal to `text` whose top is at least `minY`; nullptr when there is none.
    const PdfWord* word(const std::string& text, double minY = 0) const {
        for (const auto& w : words)
            if (w.text == text && w.y >= minY) return &w;
        return nullptr;
    }
    std::size_t countWords(const std::string& whole) const {
        std::size_t n = 0;
        for (const auto& w : words) n += w.text == whole;
        return n;
    }
    std::size_t count(const std::string& part) const {
        std::size_t n = 0;
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
        return n;
    }
};

inline std::string utf8(const poppler::ustring& text) {
    auto bytes = text.to_utf8();
    return std::string(bytes.begin(), bytes.end());
}

// Nothing when the file is not a PDF a reader can open.
inline std::vector<PdfPage> readPdf(const std::string& path) {
    std::vector<PdfPage> pages;
    std::unique_ptr<poppler::document> doc(poppler::document::load_from_file(path));
    if (!doc || doc->is_locked()) return pages;
    for (int i = 0; i < doc->pages(); ++i) {
        std::unique_ptr<poppler::page> page(doc->create_page(i));
        PdfPage read;
        auto rect = page->page_rect();
        read.width = rect.width();
        read.height = rect.height();
        read.text = utf8(page->text());
        for (const auto& box : page->text_list()) {
            auto b = box.bbox();
            read.words.push_back({utf8(box.text()), b.x(), b.y(), b.width(), b.height()});
        }
        pages.push_back(std::move(read));
    }
    return pages;
}

// Pairs of words whose boxes overlap by more than `slack` points both ways:
// one drawn over the other.
inline std::vector<std::pair<PdfWord, PdfWord>> overlappingWords(const PdfPage& page, double slack = 1.0) {
    std::vector<std::pair<PdfWord, PdfWord>> found;
    for (std::size_t i = 0; i < page.words.size(); ++i) {
        const PdfWord& a = page.words[i];
        for (std::size_t j = i + 1; j < page.words.size(); ++j) {
            const PdfWord& b = page.words[j];
            const double across = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
            const double down = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
            if (across > slack && down > slack) found.emplace_back(a, b);
        }
    }
    return found;
}

// A page of a PDF drawn as a reader shows it, one pixel a point (at 72 dpi).
struct PdfPicture {
    poppler::image image;

    static PdfPicture of(const std::string& path, int page, double dpi = 72) {
        std::unique_ptr<poppler::document> doc(poppler::document::load_from_file(path));
        std::unique_ptr<poppler::page> shown(doc ? doc->create_page(page) : nullptr);
        if (!shown) return {};
        poppler::page_renderer renderer;
        renderer.set_render_hint(poppler::page_renderer::antialiasing, true);
        renderer.set_render_hint(poppler::page_renderer::text_antialiasing, true);
        return {renderer.render_page(shown.get(), dpi, dpi)};
    }
    // Pixels darker than mid grey in the rectangle (points from the top-left corner).
    int inkIn(double x, double y, double width, double height) const {
        if (!image.is_valid()) return 0;
        int ink = 0;
        const int left = std::max(0, static_cast<int>(x)), right = std::min(image.width(), static_cast<int>(x + width + 0.5));
        const int top = std::max(0, static_cast<int>(y)), bottom = std::min(image.height(), static_cast<int>(y + height + 0.5));
        for (int row = top; row < bottom; ++row) {
            const auto* pixels = reinterpret_cast<const std::uint32_t*>(image.const_data() + row * image.bytes_per_row());
            for (int column = left; column < right; ++column) {
                const std::uint32_t p = pixels[column];
                const int grey = (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3;
                ink += grey < 128;
            }
        }
        return ink;
    }
    // The word shows whole: ink in the upper and in the lower half of its box
    // (no fill drawn later covers it or cuts it through).
    bool shows(const PdfWord& word) const {
        return inkIn(word.x, word.y, word.width, word.height / 2) > 0 &&
               inkIn(word.x, word.y + word.height / 2, word.width, word.height / 2) > 0;
    }
};
