/*
 * Takes a query to a finished file: generateReport fills the one layout object, then lets the
 * renderer of the chosen format walk it and write. A missing period and a failed write meet in the
 * same error branch, which removes the file at that format's path and logs the reason.
 */
#include "reports/ExportReportGenerator.h"

#include <filesystem>

#include "reports/DataLayoutMerger.h"
#include "store/AppConstants.h"
#include "store/logging/FileLogger.h"

namespace {
// An earlier report left at the path must not pass for the one that failed.
void removeStaleReport(const std::string& path) {
    // With an error code these calls report trouble without throwing. A directory at the path is
    // left alone, and a failed removal is ignored.
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) std::filesystem::remove(path, ec);
}
}  // namespace

// dlo_ is declared before csvRender_ and so is initialised first, which the last initialiser
// relies on.
ExportReportGenerator::ExportReportGenerator()
    : dlo_(LayoutFactory::createDataLayoutObject()),
      pdfRender_(std::make_shared<PDFRenderer>()),
      csvRender_(std::make_shared<CSVRenderer>(dlo_)) {}

std::optional<std::string> ExportReportGenerator::generateReport(const std::shared_ptr<ReportQuery>& query) {
    // A null query counts as CSV, so that format's path is the one cleared below.
    bool pdf = query && query->fileType_ == "PDF";
    std::string path = pdf ? AppConstants::getPDFFileName() : AppConstants::getCSVFileName();
    std::optional<std::string> error;
    if (!query || !query->fromDate_ || !query->toDate_) {
        error = "The report has no period";
    } else {
        dlo_->generateDataFromDate(query, query->mileType_);
        error = pdf ? pdfRender_->draw(dlo_, path, calculateTableWidth(*query)) : csvRender_->generateCSV(dlo_, path);
    }
    if (error) {
        removeStaleReport(path);
        FileLogger::instance().writeToTextFileWithText("Report not written: " + *error);
    }
    return error;
}

double ExportReportGenerator::calculateTableWidth(const ReportQuery& query) {
    switch (columnSetFor(query.reportOptionsArr_)) {
        case ReportColumnSet::Both: return 720;
        case ReportColumnSet::Vehicle:
        case ReportColumnSet::Merchant: return 650;
        case ReportColumnSet::NoOption: break;
    }
    return 580;
}

std::optional<Bytes> ExportReportGenerator::generatePDF() const {
    return NSFileManager::contentsAtPath(AppConstants::getPDFFileName());
}

std::optional<Bytes> ExportReportGenerator::generateCSV() const {
    return NSFileManager::contentsAtPath(AppConstants::getCSVFileName());
}
