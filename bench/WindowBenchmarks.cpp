// How quickly the window answers a person: from a pointer or key event pushed
// into SDL's queue to the frame that shows its outcome, on the application
// launched for a signed-in user with years of trips, in a window on SDL's
// dummy display. Each case reports the median and 95th percentile of its
// events.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "account/profile/UserProfileData.h"
#include "account/services/SignInManager.h"
#include "account/services/ZVFIRConfigCallbacks.h"
#include "app/launch/AppScreens.h"
#include "app/launch/DrivloAppDelegate.h"
#include "app/launch/RootViewCtrl.h"
#include "app/replay/ReplaySession.h"
#include "bench/BenchStore.h"
#include "bench/Measured.h"
#include "platform/cloud/FIRAuth.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Bundle.h"
#include "platform/location/LocationService.h"
#include "platform/location/SyntheticFixSource.h"
#include "platform/maps/GMSMapView.h"
#include "platform/maps/RoadMapSource.h"
#include "platform/ui/ApplicationDriver.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UITouchDriver.h"
#include "platform/ui/UIWindow.h"
#include "platform/window/ScreenWindow.h"
#include "store/AppCentral.h"
#include "store/AppConstants.h"
#include "store/AppDelegateStore.h"
#include "store/PlaceData.h"
#include "store/TripDataEx.h"
#include "tests/support/SdlEvents.h"
#include "tracking/detection/AppTimer.h"
#include "tracking/location/TrackingParameters.h"
#include "trips/editor/TripDetailTableViewCell.h"
#include "trips/editor/TripDetailsView.h"
#include "trips/history/HistoryViewController.h"
#include "trips/maps/FullMapView.h"
#include "trips/screen/TripViewCtrl.h"

using bench_measure::seconds;

namespace {

// The application as a launch leaves it, in its window.
struct Launched {
    std::shared_ptr<DrivloAppDelegate> app;
    std::unique_ptr<ScreenWindow> window;
    std::shared_ptr<UITabBarController> tabs() const { return app->rootController()->tabBarController(); }
};

// What a fresh process starts without.
void resetProcess() {
    RunLoop::resetMain();
    NSNotificationCenter::resetDefaultCenter();
    NSUserDefaults::resetStandardUserDefaults();
    UIApplication::resetSharedApplication();
    AppCentral::resetInstance();
    LocationService::shared().reset();
    SignInManager::setHost(nullptr);
    AppTimer::resetShared();
    UserProfileData::resetInstance();
    TrackingParameters::resetInstance();
    FirebaseConstants::resetInstance();
    FIRAuth::resetAuth();
}

// Launches the application on a copy of the kept store for a user who signed
// up before, and opens its window (nullptr and `failure` when it cannot).
std::unique_ptr<Launched> launch(const std::string& name, std::string& failure) {
    const auto home = bench_store::copyOfStore(bench_store::tripCount(), name);
    bench_store::closeContainer();  // the application opens the store itself
    // The embedded cloud services, whatever the machine's own configuration says.
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    unsetenv("DRIVLO_CLOUD_BACKEND");
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    resetProcess();
    Bundle::setDrawsMissingImages(true);
    FIRAuth::auth().createUserWithEmail("driver@drivlo.example", "Mileage-2024", [](auto, auto) {});
    RunLoop::main().runUntilIdle();
    auto launched = std::make_unique<Launched>();
    launched->app = std::make_shared<DrivloAppDelegate>();
    UIApplication::sharedApplication().setDelegate(launched->app);
    ApplicationDriver::launch();
    RunLoop::main().advance(1);
    if (!launched->tabs()) {
        failure = "the application did not reach its tab bar";
        return nullptr;
    }
    launched->window = ScreenWindow::open(failure);
    if (!launched->window) return nullptr;
    launched->window->turn(0);  // the first frame
    return launched;
}

void closeApp(std::unique_ptr<Launched>& launched) {
    if (launched) {
        launched->window.reset();
        if (launched->app && launched->app->store()) launched->app->store()->saveContext();
    }
    launched.reset();
    resetProcess();
    unsetenv("SDL_VIDEODRIVER");
}

// Lets the application's delayed work run and shows its outcome.
void settle(Launched& launched) {
    RunLoop::main().advance(1);
    launched.window->turn(0);
}


CGPoint centreOf(const std::shared_ptr<UIView>& view) {
    const CGRect frame = view->convertRect(view->bounds(), nullptr);
    return CGPointMake(CGRectGetMidX(frame), CGRectGetMidY(frame));
}

// Seconds from pushing the event to the frame that shows it.
double answer(ScreenWindow& window, const std::function<void()>& pushEvent) {
    const auto before = window.framesPresented();
    return seconds([&] {
        pushEvent();
        // The virtual clock stands still, so a turn never sleeps on work due later.
        while (window.framesPresented() == before && window.turn(0)) {
        }
    });
}

// Median and 95th percentile of the answers, in milliseconds.
void report(benchmark::State& state, std::vector<double> answers) {
    if (answers.empty()) return;
    std::sort(answers.begin(), answers.end());
    auto at = [&](double fraction) {
        return answers[std::min(answers.size() - 1, static_cast<std::size_t>(fraction * answers.size()))] * 1e3;
    };
    state.counters["median_ms"] = at(0.5);
    state.counters["p95_ms"] = at(0.95);
    state.counters["events"] = double(answers.size());
}

// The trip screen while a drive is being recorded: between the recording's
// steps, a click on its bar's title (which opens nothing, so every click
// meets the same screen).
void AnswerOnTheRecordingTripScreen(benchmark::State& state) {
    std::string failure;
    auto launched = launch("window", failure);
    if (!launched) {
        state.SkipWithError(failure.c_str());
        closeApp(launched);
        return;
    }
    auto tripScreen = AppScreens::tripScreenOf(*launched->app->rootController());
    const CGPoint title = centreOf(tripScreen->navigationController()->navigationBar());
    std::vector<double> answers;
    bool measuring = true;
    {
        ReplaySession session(tripScreen, launched->app->tickInitializer());
        const double start = Clock::current().now() + 120;
        auto source = SyntheticFixSource::withFixes(bench_store::longDrive(0.5, start));
        session.play(source, ReplayTime::AsRecorded, 0, [&] {
            const auto& trip = tripScreen->tripDataEx();
            if (!measuring || !trip || !trip->tData_ || trip->tData_->statusType_ != "Inprogress") return;
            if (!state.KeepRunning()) {
                measuring = false;
                return;
            }
            launched->window->turn(0);  // the recording's step shown, as between a person's clicks
            const double w = answer(*launched->window, [&] { sdl_events::click(title); });
            state.SetIterationTime(w);
            answers.push_back(w);
        });
    }
    if (measuring) state.SkipWithError("the drive was not recorded long enough");
    report(state, answers);
    closeApp(launched);
}
BENCHMARK(AnswerOnTheRecordingTripScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

// The application launched on the history tab, its list showing the year;
// null (the case skipped with the reason) when that cannot be had.
std::shared_ptr<HistoryViewController> openHistoryOfAYear(benchmark::State& state,
                                                          std::unique_ptr<Launched>& launched) {
    std::string failure;
    launched = launch("window", failure);
    if (!launched) {
        state.SkipWithError(failure.c_str());
        return nullptr;
    }
    UITouchDriver::tapTab(launched->tabs(), 1);
    settle(*launched);
    auto history = std::dynamic_pointer_cast<HistoryViewController>(
        std::dynamic_pointer_cast<UINavigationController>(launched->tabs()->viewControllers()[1])
            ->viewControllers()
            .front());
    if (!history) {
        state.SkipWithError("no history list on the second tab");
        return nullptr;
    }
    history->didFilterTypeSelected("Year");
    settle(*launched);
    return history;
}

// The history list of a year: a wheel notch further down the list.
void AnswerOnTheHistoryOfAYear(benchmark::State& state) {
    std::unique_ptr<Launched> launched;
    auto history = openHistoryOfAYear(state, launched);
    if (!history) {
        closeApp(launched);
        return;
    }
    const CGPoint over = centreOf(history->tableView_);
    std::vector<double> answers;
    for (auto _ : state) {
        const double w = answer(*launched->window, [&] { sdl_events::wheel(launched->window->sdlWindow(), over, -1); });
        state.SetIterationTime(w);
        answers.push_back(w);
    }
    state.counters["rows"] = double(history->tableView_->numberOfRowsInSection(0));
    report(state, answers);
    closeApp(launched);
}
BENCHMARK(AnswerOnTheHistoryOfAYear)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

// The editor of the first manual trip of the history list (one with odometer
// fields; the store makes every fifth trip by hand), its start odometer field
// clicked into; null when none of the first rows opens one.
std::shared_ptr<UITextField> editStartOdometer(Launched& launched, HistoryViewController& history) {
    const long rows = std::min<long>(10, history.tableView_->numberOfRowsInSection(0));
    for (long row = 0; row < rows; ++row) {
        UITouchDriver::tapRow(history.tableView_, NSIndexPath::indexPathForRow(row, 0));
        settle(launched);
        auto editor = std::dynamic_pointer_cast<TripDetailsView>(AppConstants::keyWindow()->subviews().back());
        if (!editor) return nullptr;
        constexpr long kOdometerSection = 5;
        if (editor->tableView()->numberOfSections() > kOdometerSection) {
            const auto start = NSIndexPath::indexPathForRow(0, kOdometerSection);
            editor->tableView()->scrollToRowAtIndexPath(start, UITableViewScrollPositionMiddle, false);
            settle(launched);
            auto cell =
                std::dynamic_pointer_cast<TripDetailTableViewCell>(editor->tableView()->cellForRowAtIndexPath(start));
            if (!cell) return nullptr;
            sdl_events::click(centreOf(cell->odoTextField_));
            settle(launched);
            return cell->odoTextField_->isFirstResponder() ? cell->odoTextField_ : nullptr;
        }
        editor->removeFromSuperview();  // an automatic trip's editor: try the next row
        settle(launched);
    }
    return nullptr;
}

// The trip editor opened from the history list: a digit typed into the start
// odometer field (cleared first), then taken back with Backspace.
void AnswerInTheTripEditor(benchmark::State& state) {
    std::unique_ptr<Launched> launched;
    auto history = openHistoryOfAYear(state, launched);
    auto field = history ? editStartOdometer(*launched, *history) : nullptr;
    if (history && !field) state.SkipWithError("no manual trip's odometer field among the list's first rows");
    if (!field) {
        closeApp(launched);
        return;
    }
    // The reading cleared first: a digit more after its decimal would be refused.
    for (std::size_t typed = field->text().size(); typed > 0; --typed) sdl_events::key(SDLK_BACKSPACE);
    settle(*launched);
    const std::string before = field->text();
    std::vector<double> answers;
    bool typing = true;
    long missed = before.empty() ? 0 : 1;
    for (auto _ : state) {
        const double w = answer(*launched->window, [&] { typing ? sdl_events::text("7") : sdl_events::key(SDLK_BACKSPACE); });
        missed += field->text() != (typing ? "7" : "");
        typing = !typing;  // one digit, then none: every key meets the same field
        state.SetIterationTime(w);
        answers.push_back(w);
    }
    if (missed) state.SkipWithError("the keys did not reach the field");
    report(state, answers);
    closeApp(launched);
}
BENCHMARK(AnswerInTheTripEditor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

// A town of streets for the map: a grid of 100 named streets each way, 60 m
// apart, and a primary road every tenth, south of Pula. Written once.
std::filesystem::path streetGrid() {
    const auto file = bench_store::scratchDir() / "street-grid.osm";
    if (std::filesystem::exists(file)) return file;
    constexpr int kStreets = 100;
    constexpr double kStep = 0.0006, kSouth = 44.80, kWest = 13.80;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file.string() + ".partial");
    out << "<?xml version='1.0' encoding='UTF-8'?>\n<osm version=\"0.6\" generator=\"drivlo-bench\">\n";
    for (int i = 0; i < kStreets; ++i)
        for (int j = 0; j < kStreets; ++j)
            out << "<node id=\"" << i * kStreets + j + 1 << "\" version=\"1\" lat=\"" << kSouth + i * kStep
                << "\" lon=\"" << kWest + j * kStep << "\"/>\n";
    long way = 1;
    for (int across = 0; across < 2; ++across)
        for (int i = 0; i < kStreets; ++i) {
            out << "<way id=\"" << way++ << "\" version=\"1\">";
            for (int j = 0; j < kStreets; ++j) out << "<nd ref=\"" << (across ? j * kStreets + i : i * kStreets + j) + 1 << "\"/>";
            out << "<tag k=\"highway\" v=\"" << (i % 10 ? "residential" : "primary") << "\"/><tag k=\"name\" v=\""
                << (across ? "Ulica " : "Put ") << i + 1 << "\"/></way>\n";
        }
    out << "</osm>\n";
    out.close();
    std::filesystem::rename(file.string() + ".partial", file);
    return file;
}

std::shared_ptr<PlaceData> placeAt(double latitude, double longitude, const std::string& name) {
    auto place = std::make_shared<PlaceData>();
    place->name_ = name;
    place->address_ = name;
    place->latitude_ = Decimal::fromDouble(latitude);
    place->longitude_ = Decimal::fromDouble(longitude);
    place->coordinate_ = {latitude, longitude};
    return place;
}

// The full map over the roads a map data file draws, dragged about with the
// mouse held down: each pointer move to the frame that shows the map moved.
// Tiles coming into view are drawn on the road map's worker meanwhile.
void AnswerOnAPanOverDrawnRoads(benchmark::State& state) {
    setenv("DRIVLO_MAP_DATA", streetGrid().c_str(), 1);
    std::string failure;
    auto launched = launch("window", failure);
    unsetenv("DRIVLO_MAP_DATA");
    auto roads = RoadMapSource::shared();
    if (launched && !roads) failure = "the application draws no roads from its map data";
    if (!failure.empty()) {
        state.SkipWithError(failure.c_str());
        closeApp(launched);
        return;
    }
    auto window = AppConstants::keyWindow();
    auto full = FullMapView::create(window->bounds(), CGRectMake(15, 400, 300, 150), placeAt(44.82, 13.82, "West"),
                                    placeAt(44.84, 13.84, "East"));
    window->addSubview(full);
    settle(*launched);
    auto map = full->mapView();
    map->setCamera(GMSCameraPosition{{44.83, 13.83}, 16});
    map->setNeedsDisplay();
    launched->window->turn(0);
    roads->waitUntilIdle();
    settle(*launched);
    if (roads->refused()) {
        state.SkipWithError("the map data was refused");
        closeApp(launched);
        return;
    }
    const CGPoint middle = centreOf(map);
    sdl_events::button(SDL_MOUSEBUTTONDOWN, middle);
    launched->window->turn(0);
    std::vector<double> answers;
    int step = 0;
    for (auto _ : state) {
        // Round and about, 150 points either way, so tiles leave and come back into view.
        const CGPoint to{middle.x + 150 * std::sin(step * 0.11), middle.y + 150 * std::sin(step * 0.07)};
        ++step;
        const double w = answer(*launched->window, [&] { sdl_events::motion(to); });
        state.SetIterationTime(w);
        answers.push_back(w);
    }
    sdl_events::button(SDL_MOUSEBUTTONUP, middle);
    launched->window->turn(0);
    report(state, answers);
    closeApp(launched);
}
BENCHMARK(AnswerOnAPanOverDrawnRoads)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
