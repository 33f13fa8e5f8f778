#include <cstdio>
#include <memory>

#include "app/Commands.h"
#include "app/replay/ReplaySession.h"
#include "app/replay/SampleDrive.h"
#include "app/replay/TripListing.h"
#include "platform/location/GpxTrackSource.h"
#include "platform/location/SyntheticFixSource.h"
#include "reports/ExportReportGenerator.h"
#include "store/AppConstants.h"
#include "store/TripDataEx.h"
#include "store/ZVDateTimeUtils.h"

namespace {
// Writes the report of the replayed days in one format and says where it is.
void writeReport(const std::string& fileType, NSDate from, NSDate to) {
    auto query = std::make_shared<ReportQuery>();
    query->fromDate_ = from;
    query->toDate_ = to;
    query->mileType_ = "All";
    query->fileType_ = fileType;
    query->reportOptionsArr_ = ReportQuery::defaultOptions();
    ExportReportGenerator generator;
    if (auto failure = generator.generateReport(query)) {
        std::printf("The %s report could not be written: %s\n", fileType.c_str(), failure->c_str());
        return;
    }
    const std::string path = fileType == "PDF" ? AppConstants::getPDFFileName() : AppConstants::getCSVFileName();
    std::printf("%s report: %s\n", fileType.c_str(), path.c_str());
}
}  // namespace

namespace Commands {
std::shared_ptr<LocationSource> replaySource(const std::optional<std::string>& gpxFile) {
    if (!gpxFile) {
        // This morning at half past seven, local time.
        const NSDate start = ZVDateTimeUtils::stripTimeFromDate(NSDate::date()).dateByAddingTimeInterval(7.5 * 3600);
        return SyntheticFixSource::withFixes(SampleDrive::fixes(start));
    }
    try {
        auto source = GpxTrackSource::fromFile(*gpxFile);
        if (source->empty()) {
            std::fprintf(stderr, "%s holds no timed track points.\n", gpxFile->c_str());
            return nullptr;
        }
        return source;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return nullptr;
    }
}

int replay(const std::shared_ptr<LocationSource>& source, bool realTime) {
    const NSDate first = *source->startDate();
    const NSDate last = *source->endDate();
    std::printf("Replaying %zu fixes over %.0f minutes%s, automatic detection on.\n", source->fixes().size(),
                last.timeIntervalSinceDate(first) / 60, realTime ? " at real pace" : "");
    ReplaySession session;
    session.play(source, realTime ? ReplayTime::StartingNow : ReplayTime::AsRecorded, ReplaySession::kDefaultTail,
                 [] { settle(0); });
    const auto trips = session.recordedTrips();
    std::printf("\n%zu trip%s recorded:\n", trips.size(), trips.size() == 1 ? "" : "s");
    TripListing::print(trips, stdout);
    std::puts("");

    // The reports cover the days the trips were recorded on.
    NSDate from = first;
    NSDate to = last;
    for (const auto& trip : trips) {
        if (trip->tData_->startDate_) from = std::min(from, *trip->tData_->startDate_);
        if (trip->tData_->endDate_) to = std::max(to, *trip->tData_->endDate_);
    }
    writeReport("PDF", from, to);
    writeReport("CSV", from, to);
    return 0;
}
}  // namespace Commands
