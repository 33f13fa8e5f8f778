#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/NSFileManager.h"
#include "platform/ui/UIGeometry.h"

class CGContext;
typedef struct _cairo_surface cairo_surface_t;

// A PDF file drawn page by page. Each page gets a fresh drawing context in
// points, y downwards from the page's top-left corner. The document is
// composed in memory and written in one checked, atomic step by close():
// cairo's own file output misses write errors that happen while it flushes,
// so a file cut short could pass for a whole one. A document that fails
// leaves the path as it was.
class PDFDocument {
    struct Token {};

public:
    // A document for the file at `path` with pages of `pageSize`; nullptr and
    // the reason in `error` when the path's folder is missing or the size is unusable.
    static std::unique_ptr<PDFDocument> create(const std::string& path, CGSize pageSize, std::string& error);
    PDFDocument(Token, std::string path, CGSize pageSize, cairo_surface_t* surface, std::unique_ptr<Bytes> bytes);
    // Closes the file if close() was not called.
    ~PDFDocument();
    PDFDocument(const PDFDocument&) = delete;
    PDFDocument& operator=(const PDFDocument&) = delete;

    // Ends the open page, if any, and starts a new one; its context is valid
    // until the page ends.
    CGContext& beginPage();
    void endPage();
    CGSize pageSize() const { return pageSize_; }
    bool hasOpenPage() const { return context_ != nullptr; }
    int pageCount() const { return pages_; }

    // Ends the open page, finishes the document and replaces the file at the
    // path with it; the reason when it could not be written. Later calls
    // repeat the answer.
    std::optional<std::string> close();

private:
    std::string path_;
    CGSize pageSize_;
    cairo_surface_t* surface_;
    std::unique_ptr<Bytes> bytes_;
    std::unique_ptr<CGContext> context_;
    int pages_ = 0;
    bool closed_ = false;
    std::optional<std::string> closeError_;
};
