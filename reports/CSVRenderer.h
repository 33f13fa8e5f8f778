#pragma once
#include <memory>
#include <optional>
#include <string>

#include "reports/DataLayoutOrder.h"

// Writes a report as comma-separated text: the header lines, then each table
// with its heading row; no page totals, no footer.
class CSVRenderer {
public:
    explicit CSVRenderer(std::shared_ptr<DataLayoutOrder> dlo = nullptr) : dlo_(std::move(dlo)) {}

    // The whole text of the report.
    std::string buildCSV(const std::shared_ptr<DataLayoutOrder>& dlo);
    // Builds the text and replaces the file at `fileName` in one step; the
    // reason when it could not be written (the path is then left as it was).
    std::optional<std::string> generateCSV(const std::shared_ptr<DataLayoutOrder>& dlo, const std::string& fileName);

    // A value that cannot break its row or run in a spreadsheet: commas and
    // line breaks become spaces, and a value starting with "=", "+", "-" or "@"
    // gets a leading apostrophe, as does an amount (`currencySymbol`, a space,
    // the figure) whose figure starts so: a negative deduction carries the
    // mark as its row's negative distance does. Within a `quoted` field (one
    // written between double quotes) a double quote is doubled; in a field
    // written bare it stays single, as a reader takes a bare field's quotes as
    // they stand.
    static std::string safeValue(const std::string& value, bool quoted = true, const std::string& currencySymbol = "");

private:
    std::shared_ptr<DataLayoutOrder> dlo_;
};
