#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/NSFileManager.h"
#include "reports/CSVRenderer.h"
#include "reports/DataLayoutOrder.h"
#include "reports/PDFRenderer.h"
#include "reports/ReportQuery.h"

// The one entry point of report generation: builds a query's report and
// writes it as "DrivloReport.pdf" or "DrivloReport.csv" in Documents.
class ExportReportGenerator {
public:
    ExportReportGenerator();

    // Writes the report file of the query's format ("PDF", else CSV). The
    // reason when no report could be written (no period, a failed write); the
    // file of that format is then removed, so an earlier report is never
    // taken for this one.
    std::optional<std::string> generateReport(const std::shared_ptr<ReportQuery>& query);
    // The mileage table's width: 720 with both options, 650 with one, 580 with none.
    static double calculateTableWidth(const ReportQuery& query);
    // What the report files hold now; nothing when there is no file. They
    // read back, they do not generate.
    std::optional<Bytes> generatePDF() const;
    std::optional<Bytes> generateCSV() const;

    std::shared_ptr<DataLayoutOrder> dlo_;
    std::shared_ptr<PDFRenderer> pdfRender_;
    std::shared_ptr<CSVRenderer> csvRender_;
};
