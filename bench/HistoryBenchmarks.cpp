// The history list on years of trips: opening it and stepping through
// periods, against one plain SQLite read of the rows each period shows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/BenchStore.h"
#include "bench/Measured.h"
#include "bench/References.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIWindow.h"
#include "store/AppCentral.h"
#include "store/TripData.h"
#include "trips/history/HistoryViewController.h"

using bench_measure::Measured;
using bench_measure::seconds;

namespace {
// The first and last start among the rows the list holds: the plain read's range.
struct Span {
    double from = 0;
    double to = -1;
};

Span spanOf(const HistoryViewController& list) {
    Span span{1e18, -1e18};
    for (const auto& trip : list.tripDataArr_) {
        if (!trip || !trip->tData_ || !trip->tData_->startDate_) continue;
        const double start = trip->tData_->startDate_->timeIntervalSince1970();
        span.from = std::min(span.from, start);
        span.to = std::max(span.to, start);
    }
    return span;
}

// Lets the list's delayed reloads run and lays out the rows in view.
void settle(HistoryViewController& list) {
    RunLoop::main().advance(1);
    list.tableView_->layoutIfNeeded();
}

// Opens the list (this month), then shows this year, last year, and last
// year's December; the spans of the four lists shown.
std::vector<Span> openAndStep(const std::shared_ptr<UIWindow>& window, std::size_t& rows) {
    std::vector<Span> spans;
    auto list = std::make_shared<HistoryViewController>();
    window->setRootViewController(list);
    settle(*list);
    spans.push_back(spanOf(*list));
    rows = list->tripDataArr_.size();
    list->didFilterTypeSelected("Year");
    settle(*list);
    spans.push_back(spanOf(*list));
    list->navPrevBtnTapped();
    settle(*list);
    spans.push_back(spanOf(*list));
    list->didFilterTypeSelected("Month");
    settle(*list);
    spans.push_back(spanOf(*list));
    rows = list->tripDataArr_.size();
    window->setRootViewController(nullptr);
    return spans;
}

void HistoryListPeriods(benchmark::State& state) {
    bench_store::copyOfStore(bench_store::tripCount(), "history");
    auto window = UIWindow::create(UIScreen::mainScreen().bounds());
    window->makeKeyAndVisible();
    Measured measured;
    std::size_t rows = 0, plainRows = 0;
    for (auto _ : state) {
        std::vector<Span> spans;
        const double w = seconds([&] { spans = openAndStep(window, rows); });
        const double r = seconds([&] {
            for (const auto& span : spans)
                if (span.to >= span.from) plainRows = references::plainRead(bench_store::storeFile(), span.from, span.to);
        });
        measured.add(state, w, r);
    }
    if (rows != plainRows) state.SkipWithError("the list and the plain read disagree on the last period's rows");
    state.counters["last_period_trips"] = double(rows);
    measured.report(state);
    window.reset();
    AppCentral::resetInstance();
    bench_store::closeContainer();
}
BENCHMARK(HistoryListPeriods)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
}  // namespace
