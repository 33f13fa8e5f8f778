#pragma once
#include <memory>
#include <string>
#include <vector>

#include "reports/ReportCells.h"

struct ReportQuery;

// The list of a report's parts as both writers walk it: the header block,
// the mileage table, the expense table, then the end marker.
class DataLayoutOrder {
public:
    virtual ~DataLayoutOrder() = default;
    // The next part; after the end marker the walk starts again at the header.
    virtual std::shared_ptr<ReportMatrix> getNext() = 0;
    // Builds the list afresh and puts the walk at its start.
    virtual void generateDataFromDate(const std::shared_ptr<ReportQuery>& query, const std::string& mileageType) = 0;
    // The total row of one PDF page of the table getNext returned last.
    virtual ReportRow getTotalRow(const ReportRows& pageRows) = 0;
    // "Mileage Log" or "Expense Log", for the table getNext returned last.
    virtual std::string getTableTitle() = 0;
    // The rates per mile that price the mileage table's rows, lowest first;
    // for a table without rows, the one rate its type would be priced at.
    virtual std::vector<double> getMileageRates() = 0;
};
