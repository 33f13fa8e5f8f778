/*
 * Plays a series of location fixes through the trip screen, prints the trips this records and
 * writes a PDF and a CSV report covering them. The fixes come from replaySource, which reads a GPX
 * file or falls back to a sample drive. It returns null once it has printed why a file cannot be
 * used, and replay dereferences its source unchecked, so the caller must test for null between the
 * two.
 */
#include <cstdio>
#include <memory>

#include "app/Commands.h"
#include "app/launch/AppScreens.h"
#include "app/launch/DrivloAppDelegate.h"
#include "app/replay/ReplaySession.h"
#include "app/replay/SampleDrive.h"
#include "platform/foundation/TerminalText.h"
#include "app/replay/TripListing.h"
#include "platform/location/GpxTrackSource.h"
#include "platform/location/SyntheticFixSource.h"
#include "reports/ExportReportGenerator.h"
#include "store/AppConstants.h"
#include "store/TripDataEx.h"
#include "store/ZVDateTimeUtils.h"

namespace {
// Writes the report of the replayed days in one format and says where it is;
// false when it could not be written.
bool writeReport(const std::string& fileType, NSDate from, NSDate to) {
    auto query = std::make_shared<ReportQuery>();
    query->fromDate_ = from;
    query->toDate_ = to;
    query->mileType_ = "All";
    query->fileType_ = fileType;
    query->reportOptionsArr_ = ReportQuery::defaultOptions();
    ExportReportGenerator generator;
    if (auto failure = generator.generateReport(query)) {
        std::fprintf(stderr, "The %s report could not be written: %s\n", fileType.c_str(),
                     TerminalText::escaped(*failure).c_str());
        return false;
    }
    // Any type other than "PDF" is announced with the CSV file's path.
    const std::string path = fileType == "PDF" ? AppConstants::getPDFFileName() : AppConstants::getCSVFileName();
    std::printf("%s report: %s\n", fileType.c_str(), path.c_str());
    return true;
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
        // Skipped points are printed before the empty check, so a file whose points were all
        // skipped still shows why.
        for (const auto& skipped : source->skippedPoints())
            std::fprintf(stderr, "%s\n", TerminalText::escaped(skipped).c_str());
        if (source->empty()) {
            std::fprintf(stderr, "%s holds no timed track points.\n", TerminalText::escaped(*gpxFile).c_str());
            return nullptr;
        }
        return source;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", TerminalText::escaped(error.what()).c_str());
        return nullptr;
    }
}

int replay(DrivloAppDelegate& app, const std::shared_ptr<LocationSource>& source, bool realTime) {
    // Both dates are dereferenced untested, so the source must hold at least one fix; for GPX
    // files replaySource ensures this by refusing an empty one.
    const NSDate first = *source->startDate();
    const NSDate last = *source->endDate();
    std::printf("Replaying %zu fixes over %.0f minutes%s, automatic detection on.\n", source->fixes().size(),
                last.timeIntervalSinceDate(first) / 60, realTime ? " at real pace" : "");
    ReplaySession session(AppScreens::tripScreenOf(*app.rootController()), app.tickInitializer());
    session.play(source, realTime ? ReplayTime::StartingNow : ReplayTime::AsRecorded, ReplaySession::kDefaultTail,
                 [] { settle(0); });
    const auto trips = session.recordedTrips();
    std::printf("\n%zu trip%s recorded:\n", trips.size(), trips.size() == 1 ? "" : "s");
    TripListing::print(trips, stdout);
    std::puts("");

    // The reports cover the days the trips were recorded on.
    NSDate from = first;
    // The fixes alone are too narrow a range, because a trip can be dated outside them. With a
    // first fix at 00:01 and a trip dated from 23:59, the start moves back to the day before. A
    // trip without a start or end leaves that side as it is.
    NSDate to = last;
    for (const auto& trip : trips) {
        if (trip->tData_->startDate_) from = std::min(from, *trip->tData_->startDate_);
        if (trip->tData_->endDate_) to = std::max(to, *trip->tData_->endDate_);
    }
    // Each result is stored first, so the CSV report is attempted even when the PDF failed;
    // joining the two calls directly with && would skip it.
    const bool pdf = writeReport("PDF", from, to);
    const bool csv = writeReport("CSV", from, to);
    return pdf && csv ? 0 : 1;
}
}  // namespace Commands
