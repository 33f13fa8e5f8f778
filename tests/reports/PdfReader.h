#pragma once
#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-page.h>

#include <memory>
#include <string>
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
