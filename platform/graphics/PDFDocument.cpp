/*
 * Draws a PDF through cairo into a memory buffer and writes the file only when the document
 * closes. create() checks the page size and folder, then hands the surface and its buffer to the
 * new object. Each beginPage() ends the page before it, and close() finishes the surface before it
 * saves the buffer.
 */
#include "platform/graphics/PDFDocument.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cmath>
#include <filesystem>

#include "platform/graphics/CGContext.h"

namespace {
cairo_status_t append(void* closure, const unsigned char* data, unsigned int length) {
    auto* bytes = static_cast<Bytes*>(closure);
    bytes->insert(bytes->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

std::string cannotWrite(const std::string& path, const std::string& reason) {
    return "Cannot write the PDF file " + path + ": " + reason;
}
}  // namespace

std::unique_ptr<PDFDocument> PDFDocument::create(const std::string& path, CGSize pageSize, std::string& error) {
    // PDF pages range from 3 to 14400 points a side.
    auto sideOk = [](CGFloat side) { return std::isfinite(side) && side >= 3 && side <= 14400; };
    if (!sideOk(pageSize.width) || !sideOk(pageSize.height)) {
        error = "Invalid PDF page size";
        return nullptr;
    }
    if (path.empty()) {
        error = "No path for the PDF file";
        return nullptr;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(std::filesystem::path(path).parent_path(), ec)) {
        error = cannotWrite(path, "its folder does not exist");
        return nullptr;
    }
    // cairo keeps the raw address of this buffer for its callback. Being on the heap, it stays put
    // when ownership moves into the document.
    auto bytes = std::make_unique<Bytes>();
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(append, bytes.get(), pageSize.width, pageSize.height);
    cairo_status_t status = cairo_surface_status(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = cannotWrite(path, cairo_status_to_string(status));
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return std::make_unique<PDFDocument>(Token{}, path, pageSize, surface, std::move(bytes));
}

PDFDocument::PDFDocument(Token, std::string path, CGSize pageSize, cairo_surface_t* surface,
                         std::unique_ptr<Bytes> bytes)
    : path_(std::move(path)), pageSize_(pageSize), surface_(surface), bytes_(std::move(bytes)) {}

// A write failure goes unreported here; a caller that needs the reason calls close() first.
PDFDocument::~PDFDocument() { close(); }

// Not to be called after close(), which leaves surface_ null. The returned reference dies with the
// page, at the next beginPage(), endPage() or close().
CGContext& PDFDocument::beginPage() {
    endPage();
    cairo_pdf_surface_set_size(surface_, pageSize_.width, pageSize_.height);
    cairo_t* cr = cairo_create(surface_);
    context_ = std::make_unique<CGContext>(cr);
    cairo_destroy(cr);  // the context keeps its own reference
    ++pages_;
    return *context_;
}

void PDFDocument::endPage() {
    if (!context_) return;
    // The page is emitted through its own context, so this comes before the reset.
    cairo_show_page(context_->cairo());
    context_.reset();
}

std::optional<std::string> PDFDocument::close() {
    if (closed_) return closeError_;
    closed_ = true;
    // cairo writes one blank page for a document that never began one.
    if (pages_ == 0) beginPage();
    endPage();
    // Finishing sends the rest of the document through append, so the buffer is complete only from
    // here on. The status is read afterwards to include errors from this step, and before the
    // surface is destroyed.
    cairo_surface_finish(surface_);
    cairo_status_t status = cairo_surface_status(surface_);
    cairo_surface_destroy(surface_);
    surface_ = nullptr;
    if (status != CAIRO_STATUS_SUCCESS)
        closeError_ = cannotWrite(path_, cairo_status_to_string(status));
    else if (!NSFileManager::createFileAtPath(path_, *bytes_))
        closeError_ = cannotWrite(path_, "the file could not be written");
    // The buffer can go now that the surface writing to it is gone.
    bytes_.reset();
    return closeError_;
}
