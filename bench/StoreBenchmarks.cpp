// The store at the size of years of driving: each case times the project's own
// work and, in the same iteration, a yardstick (plain SQLite, the zip tools, or
// the same work on an empty store), and reports both and their ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>

#include "app/replay/ReplaySession.h"
#include "bench/BenchStore.h"
#include "bench/Measured.h"
#include "bench/References.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemLog.h"
#include "platform/graphics/TextMeasurer.h"
#include "platform/location/SyntheticFixSource.h"
#include "platform/mail/MailComposeDriver.h"
#include "platform/mail/MailOutbox.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITouchDriver.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"
#include "reports/ExportReportGenerator.h"
#include "reports/ReportDataCreator.h"
#include "reports/ReportQuery.h"
#include "store/AppDelegateStore.h"
#include "store/backup/AppErrorCode.h"
#include "store/backup/BackupRestoreConstant.h"
#include "store/backup/EmailBackup.h"
#include "store/backup/RestoreController.h"
#include "store/repository/TripDataDBInterface.h"
#include "trips/screen/TripViewCtrl.h"

namespace fs = std::filesystem;
using bench_measure::Measured;
using bench_measure::seconds;
using bench_store::tripCount;

namespace {
// Twenty minutes of the recorded drive, from `start`.
std::shared_ptr<LocationSource> oneDrive(double start) {
    auto fixes = bench_store::longDrive(20.0 / 60, start);
    return SyntheticFixSource::withFixes(std::move(fixes));
}

// One drive replayed to the application on the open store; seconds of the
// recording alone (the session's set-up and the listing are not part of it).
double recordOneTrip(double start) {
    Clock::setCurrent(std::make_shared<VirtualClock>(start - 60));
    RunLoop::resetMain();
    auto source = oneDrive(start);
    ReplaySession session;
    double elapsed = seconds([&] { session.play(source, ReplayTime::AsRecorded); });
    if (session.recordedTrips().size() != 1) throw std::runtime_error("the drive did not give one trip");
    return elapsed;
}

void RecordOneMoreTrip(benchmark::State& state) {
    const fs::path emptyHome = bench_store::scratchDir() / "work" / "empty";
    fs::remove_all(emptyHome);
    bench_store::copyOfStore(tripCount(), "record");
    const fs::path bigHome = bench_store::scratchDir() / "work" / "record";
    Measured measured;
    double start = bench_store::storeNow() + 3600;
    for (auto _ : state) {
        bench_store::openContainer(emptyHome);
        const double onEmpty = recordOneTrip(start);
        bench_store::openContainer(bigHome);
        const double onBig = recordOneTrip(start);
        measured.add(state, onBig, onEmpty);
        start += 7200;
    }
    measured.report(state);
    bench_store::closeContainer();
}
BENCHMARK(RecordOneMoreTrip)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void ReadAllTrips(benchmark::State& state) {
    bench_store::copyOfStore(tripCount(), "read");
    Measured measured;
    std::size_t trips = 0, plainTrips = 0;
    for (auto _ : state) {
        const double w = seconds([&] { trips = std::make_shared<TripDataDBInterface>()->getAll().size(); });
        const double r = seconds([&] { plainTrips = references::plainRead(bench_store::storeFile()); });
        measured.add(state, w, r);
    }
    if (trips != plainTrips) state.SkipWithError("the two reads disagree on the number of trips");
    state.counters["trips"] = double(trips);
    measured.report(state);
    bench_store::closeContainer();
}
BENCHMARK(ReadAllTrips)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The report of the newest half of the trips, against reading those trips
// with their parts (the project's read, which the report itself makes).
void ReportOfHalfTheTrips(benchmark::State& state, const std::string& fileType) {
    bench_store::copyOfStore(tripCount(), "report");
    const double to = bench_store::storeNow();
    const double from = to - 1.5 * 365 * 86400;
    auto query = std::make_shared<ReportQuery>();
    query->fromDate_ = NSDate::dateWithTimeIntervalSince1970(from);
    query->toDate_ = NSDate::dateWithTimeIntervalSince1970(to);
    query->mileType_ = "All";
    query->fileType_ = fileType;
    query->reportOptionsArr_ = ReportQuery::defaultOptions();
    Measured measured;
    std::size_t trips = 0;
    for (auto _ : state) {
        ExportReportGenerator generator;
        std::optional<std::string> failure;
        const double w = seconds([&] { failure = generator.generateReport(query); });
        if (failure) state.SkipWithError(failure->c_str());
        const double r = seconds([&] { trips = ReportDataCreator().get(query->fromDate_, query->toDate_, "All").size(); });
        measured.add(state, w, r);
    }
    state.counters["trips"] = double(trips);
    state.counters["plain_read_ms"] = seconds([&] { references::plainRead(bench_store::storeFile(), from, to); }) * 1e3;
    measured.report(state);
    bench_store::closeContainer();
}
BENCHMARK_CAPTURE(ReportOfHalfTheTrips, PDF, std::string("PDF"))
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(ReportOfHalfTheTrips, CSV, std::string("CSV"))
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The mailed backup (archive and mail) against `zip -6` of the same files.
void MailedBackup(benchmark::State& state) {
    bench_store::copyOfStore(tripCount(), "backup");
    auto window = UIWindow::create(UIScreen::mainScreen().bounds());
    window->setRootViewController(std::make_shared<UIViewController>());
    window->makeKeyAndVisible();
    const fs::path support = BackupRestoreConstant::getApplicationSupportPath();
    const fs::path zipped = bench_store::scratchDir() / "work" / "zip6.zip";
    Measured measured;
    for (auto _ : state) {
        const double w = seconds([&] {
            auto backup = std::make_shared<EmailBackup>();
            if (backup->sendBackupToEmail() != EmailBackupResult::Presented) throw std::runtime_error("no backup mail");
            RunLoop::main().advance(1);
            auto composer = MailComposeDriver::presentedComposer();
            composer->setToRecipients({"pat@example.com"});
            MailComposeDriver::finish(composer, MFMailComposeResultSent);
            RunLoop::main().advance(1);
            // The first mail kept while sending is off says so once; the person taps OK.
            if (auto notice = UIAlertController::frontmostAlert()) {
                UITouchDriver::tapAlertAction(notice, "OK");
                RunLoop::main().advance(1);
            }
        });
        const double r = seconds([&] {
            if (!references::zipFiles(support, zipped)) throw std::runtime_error("zip failed");
        });
        measured.add(state, w, r);
        state.counters["archive_MB"] = double(fs::file_size(support / "Drivlo.dlb")) / 1e6;
        state.counters["mail_MB"] = double(fs::file_size(MailOutbox::messages().back())) / 1e6;
        for (const auto& mail : MailOutbox::messages()) fs::remove(mail);
    }
    measured.report(state);
    window.reset();
    bench_store::closeContainer();
}
BENCHMARK(MailedBackup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

// Restoring the archive of the store and listing its trips, against `unzip`,
// SQLite's integrity check and the plain read.
void RestoreAndList(benchmark::State& state) {
    bench_store::copyOfStore(tripCount(), "restore");
    const fs::path support = BackupRestoreConstant::getApplicationSupportPath();
    const fs::path archive = bench_store::scratchDir() / "work" / "restore.dlb";
    if (!references::zipFiles(support, archive)) throw std::runtime_error("zip failed");
    const fs::path unzipped = bench_store::scratchDir() / "work" / "unzipped";
    Measured measured;
    std::size_t trips = 0, plainTrips = 0;
    for (auto _ : state) {
        const double w = seconds([&] {
            RestoreController controller;
            if (controller.restore(archive.string())->code_ != RestoreErrorCode::AOk)
                throw std::runtime_error("restore failed");
            trips = std::make_shared<TripDataDBInterface>()->getAll().size();
        });
        const double r = seconds([&] { plainTrips = references::unzipCheckAndRead(archive, unzipped); });
        measured.add(state, w, r);
    }
    if (trips != plainTrips) state.SkipWithError("the restored store lists another number of trips");
    state.counters["trips"] = double(trips);
    measured.report(state);
    bench_store::closeContainer();
}
BENCHMARK(RestoreAndList)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

// A long day on the road replayed on an empty store: the cost of one fix.
// Under callgrind, collect inside ReplaySession::play only (see docs/performance.md).
void ReplayLongDrive(benchmark::State& state) {
    const fs::path home = bench_store::scratchDir() / "work" / "replay";
    std::size_t fixes = 0, trips = 0;
    double total = 0;
    for (auto _ : state) {
        fs::remove_all(home);
        bench_store::openContainer(home);
        const double start = bench_store::storeNow() + 3600;
        Clock::setCurrent(std::make_shared<VirtualClock>(start - 60));
        auto source = SyntheticFixSource::withFixes(bench_store::longDrive(bench_store::replayHours(), start));
        fixes = source->fixes().size();
        ReplaySession session;
        const double w = seconds([&] { session.play(source, ReplayTime::AsRecorded); });
        trips = session.recordedTrips().size();
        state.SetIterationTime(w);
        total += w;
    }
    state.counters["fixes"] = double(fixes);
    state.counters["trips"] = double(trips);
    state.counters["us_per_fix"] = total / double(state.iterations()) / double(fixes) * 1e6;
    bench_store::closeContainer();
}
BENCHMARK(ReplayLongDrive)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// One drive that never stops, its trip growing for the whole replay, with the
// trip screen in a window: the Home card reads and draws only what each step
// adds, so the cost of a fix is the same at 10,000 fixes as at 500,000 (it
// grew with the trip when every step read the whole route so far).
void ReplayContinuousDrive(benchmark::State& state) {
    const fs::path home = bench_store::scratchDir() / "work" / "continuous";
    const std::size_t asked = bench_store::continuousFixes(std::size_t(state.range(0)));
    std::size_t fixes = 0, trips = 0;
    double total = 0;
    for (auto _ : state) {
        fs::remove_all(home);
        bench_store::openContainer(home);
        const double start = bench_store::storeNow() + 3600;
        Clock::setCurrent(std::make_shared<VirtualClock>(start - 60));
        auto source = SyntheticFixSource::withFixes(bench_store::continuousDrive(asked, start));
        fixes = source->fixes().size();
        auto screen = std::make_shared<TripViewCtrl>();
        auto window = UIWindow::create(UIScreen::mainScreen().bounds());
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        ReplaySession session(screen);
        const double w = seconds([&] { session.play(source, ReplayTime::AsRecorded); });
        trips = session.recordedTrips().size();
        state.SetIterationTime(w);
        total += w;
        window->setRootViewController(nullptr);
    }
    state.counters["fixes"] = double(fixes);
    state.counters["trips"] = double(trips);
    state.counters["us_per_fix"] = total / double(state.iterations()) / double(fixes) * 1e6;
    bench_store::closeContainer();
}
BENCHMARK(ReplayContinuousDrive)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(500000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // Labels and report cells size their text as drawn.
    installTextMeasurer();
    // The store's diagnostic lines would drown the figures.
    SystemLog::setEchoToStderr(false);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench_store::closeContainer();
    return 0;
}
