/*
 * Composes a PDF page by page on a cairo surface that writes into a byte buffer, and passes the
 * buffer to the file system in one call. beginPage closes the page before it, so a caller asks for
 * its pages in turn and then calls writeToFile. Nothing goes to the path until the surface has
 * finished without an error.
 */
#include "reports/PDFReportFile.h"

#include <cairo-pdf.h>
#include <cairo.h>

namespace {
cairo_status_t append(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<Bytes*>(closure)->insert(static_cast<Bytes*>(closure)->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}
}  // namespace

std::unique_ptr<PDFReportFile> PDFReportFile::create(CGSize pageSize, std::string& error) {
    auto bytes = std::make_unique<Bytes>();
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(append, bytes.get(), pageSize.width, pageSize.height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        error = std::string("Cannot make the PDF report: ") + cairo_status_to_string(cairo_surface_status(surface));
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return std::unique_ptr<PDFReportFile>(new PDFReportFile(pageSize, surface, std::move(bytes)));
}

PDFReportFile::PDFReportFile(CGSize pageSize, cairo_surface_t* surface, std::unique_ptr<Bytes> bytes)
    : pageSize_(pageSize), surface_(surface), bytes_(std::move(bytes)) {}

PDFReportFile::~PDFReportFile() {
    // The context goes first because it still refers to the surface. bytes_ must outlive the
    // surface, since destroying an unfinished one still makes cairo write to the buffer; members
    // are destroyed only after this body.
    context_.reset();
    if (surface_) cairo_surface_destroy(surface_);
}

CGContext& PDFReportFile::beginPage() {
    endPage();
    // The size has to be set before anything is drawn on the page.
    cairo_pdf_surface_set_size(surface_, pageSize_.width, pageSize_.height);
    cairo_t* cr = cairo_create(surface_);
    context_ = std::make_unique<CGContext>(cr);
    cairo_destroy(cr);  // the context keeps its own reference
    return *context_;
}

void PDFReportFile::endPage() {
    if (!context_) return;
    cairo_show_page(context_->cairo());
    context_.reset();
}

std::optional<std::string> PDFReportFile::writeToFile(const std::string& path) {
    // A second call skips the finishing and writes the same bytes again.
    if (!finished_) {
        endPage();
        cairo_surface_finish(surface_);
        finished_ = true;
    }
    // Checked after the finish, as cairo can still fail while it writes out the end of the
    // document.
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS)
        return std::string("Cannot make the PDF report: ") + cairo_status_to_string(cairo_surface_status(surface_));
    if (!NSFileManager::createFileAtPath(path, *bytes_)) return "Cannot write the PDF report " + path;
    return std::nullopt;
}
