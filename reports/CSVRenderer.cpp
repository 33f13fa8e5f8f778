/*
 * Turns a built report layout into text by calling getNext until the end marker and writing each
 * part as header lines or as table rows. The layout must have been filled by generateDataFromDate
 * beforehand. Titles, values and cells alike pass through safeValue on their way into the text,
 * which generateCSV then writes to the file.
 */
#include "reports/CSVRenderer.h"

#include "platform/foundation/NSFileManager.h"
#include "reports/ReportFormats.h"

namespace {
// A spreadsheet skips leading white space before it looks for a formula.
bool startsLikeAFormula(const std::string& value, std::size_t from = 0) {
    const auto first = value.find_first_not_of(" \t\r\n\v\f", from);
    if (first == std::string::npos) return false;
    const char c = value[first];
    return c == '=' || c == '+' || c == '-' || c == '@';
}

// An amount as the report prints it, the currency symbol and then its
// figure, whose figure starts like a formula (a negative amount).
bool isAmountStartingLikeAFormula(const std::string& value, const std::string& symbol) {
    // With the symbol "$", the value "$ -5.00" matches at index 0, and the search from index 1
    // skips the space and finds the "-". An empty symbol would match anything, so it is ruled out
    // first.
    const auto first = value.find_first_not_of(" \t\r\n\v\f");
    if (symbol.empty() || first == std::string::npos || value.compare(first, symbol.size(), symbol) != 0) return false;
    return startsLikeAFormula(value, first + symbol.size());
}
}  // namespace

std::string CSVRenderer::safeValue(const std::string& value, bool quoted, const std::string& currencySymbol) {
    std::string safe;
    safe.reserve(value.size() + 2);
    if (startsLikeAFormula(value) || isAmountStartingLikeAFormula(value, currencySymbol)) safe += '\'';
    for (char c : value) {
        if (c == ',' || c == '\n' || c == '\r') safe += ' ';
        else if (c == '"' && quoted) safe += "\"\"";
        else safe += c;
    }
    return safe;
}

std::string CSVRenderer::buildCSV(const std::shared_ptr<DataLayoutOrder>& dlo) {
    // Takes the place of the layout given to the constructor. A null one yields an empty text.
    dlo_ = dlo;
    std::string text;
    if (!dlo_) return text;
    const std::string symbol = report_format::currencySymbol();
    // Reading up to the end marker also leaves the layout's walk at its start for the next reader.
    for (auto matrix = dlo_->getNext(); matrix && matrix->reportType_ != ReportMatrix::kEnd; matrix = dlo_->getNext()) {
        if (const HeaderLines* lines = matrix->headerLines()) {
            // Header lines are written bare.
            for (const auto& line : *lines) {
                // The leading comma leaves the first column empty: key "Date:" with value "x"
                // becomes ", Date:, x".
                text += "\n, " + safeValue(line && line->key_ ? line->key_->data_ : "", false, symbol);
                text += ", " + safeValue(line && line->value_ ? line->value_->data_ : "", false, symbol);
            }
        } else if (const ReportRows* rows = matrix->rows()) {
            text += "\n\n";
            for (const auto& row : *rows) {
                if (row.empty()) continue;
                text += '\n';
                // Each cell brings its own comma, so a row also ends in one; a null cell still
                // fills its column.
                for (const auto& cell : row) text += " \"" + safeValue(cell ? cell->data_ : "", true, symbol) + "\",";
            }
        }
    }
    return text;
}

std::optional<std::string> CSVRenderer::generateCSV(const std::shared_ptr<DataLayoutOrder>& dlo,
                                                    const std::string& fileName) {
    std::string text = buildCSV(dlo);
    if (!NSFileManager::createFileAtPath(fileName, Bytes(text.begin(), text.end())))
        return "Cannot write the CSV report " + fileName;
    return std::nullopt;
}
