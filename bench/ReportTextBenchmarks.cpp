// A report whose texts are far longer than any of its cells, against the same
// report with ordinary texts (docs/performance.md).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>

#include "bench/BenchStore.h"
#include "bench/Measured.h"
#include "platform/foundation/Decimal.h"
#include "platform/foundation/NSDate.h"
#include "reports/ExportReportGenerator.h"
#include "reports/PDFCellDrawing.h"
#include "reports/ReportQuery.h"
#include "store/tables/PlaceDataTable.h"
#include "store/tables/TripDataTable.h"

namespace {
namespace fs = std::filesystem;
using bench_measure::Measured;
using bench_measure::seconds;

// Inserts a new place and answers the id its trip refers to. Only the address carries the full
// text: the name is its first 40 bytes, so a megabyte address still gets a short name.
std::string placeOf(const std::string& address) {
    auto place = std::make_shared<PlaceData>();
    place->name_ = address.substr(0, 40);
    place->address_ = address;
    place->latitude_ = *Decimal::fromString("40.7");
    place->longitude_ = *Decimal::fromString("-74.0");
    return PlaceDataTable().insert(place)->p_id_;
}

// The places are inserted first, as the trip holds their ids. Each trip lasts 1800 seconds, half
// an hour, and 16093.44 metres are 10 miles.
void addTrip(double start, const std::string& from, const std::string& to) {
    auto trip = std::make_shared<TripData>();
    trip->tripName_ = "Visit";
    trip->trip_type_ = "ManualTrip";
    trip->statusType_ = "Completed";
    trip->mileageRate_ = "Business";
    trip->startDate_ = NSDate::dateWithTimeIntervalSince1970(start);
    trip->endDate_ = NSDate::dateWithTimeIntervalSince1970(start + 1800);
    trip->meters_ = *Decimal::fromString("16093.44");
    trip->origin_id_ = placeOf(from);
    trip->dest_id_ = placeOf(to);
    TripDataTable().insert(trip);
}

// Repeats the word, separated by spaces, until the text is long enough, then cuts it to exactly
// `bytes`: 12 bytes of "Riverside" give "Riverside Ri". The word must not be empty, or the loop
// would never end.
std::string words(std::size_t bytes, const std::string& word) {
    std::string text;
    while (text.size() < bytes) text += (text.empty() ? "" : " ") + word;
    text.resize(bytes);
    return text;
}

// Both ends are the same instant, so it names a day rather than a span: the case passes an instant
// one hour after its last trip's start.
std::shared_ptr<ReportQuery> dayReport(double day, const std::string& name) {
    auto query = std::make_shared<ReportQuery>();
    query->fromDate_ = NSDate::dateWithTimeIntervalSince1970(day);
    query->toDate_ = NSDate::dateWithTimeIntervalSince1970(day);
    query->emp_name_ = name;
    query->mileType_ = "Business";
    query->fileType_ = "PDF";
    query->reportOptionsArr_ = ReportQuery::defaultOptions();
    return query;
}

// A high-water mark of the whole process, which never falls; Linux gives it in KiB.
long peakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// One day's PDF: three trips, one from an address of a megabyte, one to a
// single word of a megabyte, under an employee name of 10,008 characters;
// the yardstick is the next day's three trips between ordinary places under
// an ordinary name.
void ReportOfHugeTexts(benchmark::State& state) {
    // Starts from an empty folder, otherwise the trips of an earlier run would still be in the
    // store and add to the reports.
    const fs::path home = bench_store::scratchDir() / "work" / "huge-texts";
    fs::remove_all(home);
    bench_store::openContainer(home);
    const double day = bench_store::storeNow() + 86400;
    // Both are 1,048,576 bytes, but the address has spaces where a line can break and the word has
    // none.
    const std::string megabyteAddress = words(1 << 20, "Riverside"), megabyteWord(1 << 20, 'w');
    addTrip(day + 9 * 3600, megabyteAddress, "Harbor Depot");
    addTrip(day + 10 * 3600, "Home", megabyteWord);
    addTrip(day + 11 * 3600, "Harbor Depot", "Home");
    addTrip(day + 86400 + 9 * 3600, "12 Main St, Springfield", "Harbor Depot");
    addTrip(day + 86400 + 10 * 3600, "Home", "400 Oak Ave, Shelbyville");
    addTrip(day + 86400 + 11 * 3600, "Harbor Depot", "Home");
    auto huge = dayReport(day + 12 * 3600, words(10008, "Konstantinopoulou"));
    auto ordinary = dayReport(day + 86400 + 12 * 3600, "Pat Lee");

    Measured measured;
    std::size_t laidOut = 0;
    // Taken after the inserts, so that the memory they needed is not counted as the reports'
    // growth.
    const long peakBefore = peakKiB();
    for (auto _ : state) {
        ExportReportGenerator generator;
        const std::size_t before = reportTextBytesLaidOut();
        const double w = seconds([&] {
            if (auto failure = generator.generateReport(huge)) state.SkipWithError(failure->c_str());
        });
        // The counter is read before the ordinary report runs, so the difference belongs to the
        // huge one alone; the last iteration's figure is reported.
        laidOut = reportTextBytesLaidOut() - before;
        const double r = seconds([&] { generator.generateReport(ordinary); });
        measured.add(state, w, r);
    }
    state.counters["text_bytes_laid_out"] = double(laidOut);
    // Stays 0 when the reports need no more than the process had already reached.
    state.counters["peak_growth_mib"] = double(peakKiB() - peakBefore) / 1024;
    measured.report(state);
    bench_store::closeContainer();
}
// With manual time the case's own figure is the huge report's; the ordinary one shows only in the
// reference and ratio counters.
BENCHMARK(ReportOfHugeTexts)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
