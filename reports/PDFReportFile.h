#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/NSFileManager.h"
#include "platform/graphics/CGContext.h"
#include "platform/ui/UIGeometry.h"

typedef struct _cairo_surface cairo_surface_t;

// A report PDF composed in memory, page by page, and then written in one
// checked, atomic step. (cairo's own file output misses write errors that
// happen while it flushes, so a report cut short could pass for a whole one.)
class PDFReportFile {
public:
    // Nullptr and the reason in `error` when the surface cannot be made.
    static std::unique_ptr<PDFReportFile> create(CGSize pageSize, std::string& error);
    ~PDFReportFile();
    PDFReportFile(const PDFReportFile&) = delete;
    PDFReportFile& operator=(const PDFReportFile&) = delete;

    // Ends the open page, if any, and starts a new one; its context is valid
    // until the page ends.
    CGContext& beginPage();
    void endPage();

    // Finishes the document and replaces the file at `path` with it; the
    // reason when that failed (the path is then left as it was).
    std::optional<std::string> writeToFile(const std::string& path);

private:
    PDFReportFile(CGSize pageSize, cairo_surface_t* surface, std::unique_ptr<Bytes> bytes);

    CGSize pageSize_;
    cairo_surface_t* surface_;
    std::unique_ptr<Bytes> bytes_;
    std::unique_ptr<CGContext> context_;
    bool finished_ = false;
};
