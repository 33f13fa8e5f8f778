/*
 * Drives the trip editor through the shown trip screen and checks three things: the editor's own
 * fields, the cells of its table, and the rows that end up in the SQLite store. Answers reach the
 * editor by direct calls to its picker callbacks or by simulated taps and typing, and the screen
 * is settled before a result that appears later is read. Distances travel in metres while odometer
 * readings are in the app's unit, so expected values convert between the two. SetUp stores a
 * default vehicle reading 120.0, the figure that most expected readings start from.
 */
#include <sqlite3.h>

#include "platform/foundation/Container.h"
#include "platform/graphics/UIFont.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UITouchDriver.h"
#include "platform/ui/UIAlertController.h"
#include "shell/controls/ZVStringUtils.h"
#include "shell/dates/ZVDateSelectionView.h"
#include "store/PlaceData.h"
#include "store/ZVDateTimeUtils.h"
#include "store/tables/VehicleDataTable.h"
#include "tests/trips/screen/TripScreenFixture.h"
#include "trips/editor/TripDetailTableViewCell.h"
#include "trips/editor/TripDetailsView.h"
#include "trips/notes/TripNotesView.h"

namespace {
// Metres in a mile. The editor keeps its distance in metres but its readings in the chosen unit,
// so a route of 10 * kMile moves a reading by 10.
constexpr double kMile = 1609.344;

// A second connection to the store file, as another program would open it:
// what it reads is what was committed.
class StoreFile {
public:
    // The file is opened by path, so an instance belongs after the fixture's SetUp, which has
    // written a vehicle to the store by then.
    StoreFile() { sqlite3_open((Container::applicationSupportDirectory() / "Dorod.sqlite").c_str(), &db_); }
    // SQLite refuses to close a connection that still has open statements, so every statement
    // prepared here has to be finalized first, as count() does.
    ~StoreFile() { sqlite3_close(db_); }
    // True only if the whole SQL text ran. The callers assert on it, since a trigger that was not
    // created would make the failure test pass through a normal save.
    bool exec(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; }
    // Gives the number of committed rows, or -1 if the table cannot be read, so that a wrong table
    // name is not taken for an empty table.
    long long count(const std::string& table) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db_, ("SELECT count(*) FROM \"" + table + "\"").c_str(), -1, &stmt, nullptr);
        // A failed prepare leaves stmt null, hence the check before stepping.
        const long long rows = stmt && sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : -1;
        // Finalizing ends the read. A statement left open could hold a read lock on the file and
        // get in the way of the app's next write. On a null statement the call does nothing.
        sqlite3_finalize(stmt);
        return rows;
    }

private:
    sqlite3* db_ = nullptr;
};

// Fills the decimal pair and the coordinate from the same numbers, so both agree. With 0, 0 the
// decimals are still set, and the editor is expected to treat such a place as having no
// coordinate.
std::shared_ptr<PlaceData> placeAt(double latitude, double longitude, const std::string& address) {
    auto place = std::make_shared<PlaceData>();
    place->latitude_ = Decimal::fromDouble(latitude);
    place->longitude_ = Decimal::fromDouble(longitude);
    place->coordinate_ = {latitude, longitude};
    place->address_ = address;
    return place;
}

// Turns a missing decimal into -1. No expectation in these tests asks for -1, so an absent value
// fails the comparison instead of being dereferenced.
double value(const OptDecimal& decimal) { return decimal ? decimal->doubleValue() : -1; }

class TripEditorTest : public TripScreenTest {
protected:
    std::shared_ptr<VehicleData> vehicle_;
    std::shared_ptr<TripViewCtrl> screen_;

    // The order matters: the vehicle is inserted before its id is used as the default, and the
    // screen is shown last, so that it loads with the vehicle and both defaults in place.
    void SetUp() override {
        TripScreenTest::SetUp();
        vehicle_ = std::make_shared<VehicleData>();
        vehicle_->name_ = "Van";
        vehicle_->odometer_ = Decimal::fromDouble(120.0);
        VehicleDataTable().insert(vehicle_);
        AppSettingManager::setDefaultVehicle(vehicle_->v_id_);
        AppSettingManager::setDefaultMileageType("Medical");
        screen_ = showTripScreen();
    }
    // Opens the editor the way the screen does for a new trip. Settling comes before the lookup
    // because front() needs at least one editor on screen.
    std::shared_ptr<TripDetailsView> openNewTrip() {
        screen_->addTrip();
        screen::settle();
        return screen::onScreen<TripDetailsView>().front();
    }
    // Fetches the cell for a row, section first. A table view has cells only for rows in view, so
    // the row is scrolled in without animation and laid out before it is asked for. The result is
    // null if the row has another type of cell. Fetch it again after a reload or a scroll, as the
    // table may hand the old cell to another row.
    static std::shared_ptr<TripDetailTableViewCell> row(const std::shared_ptr<TripDetailsView>& editor, long section,
                                                        long row) {
        const auto path = NSIndexPath::indexPathForRow(row, section);
        editor->tableView()->scrollToRowAtIndexPath(path, UITableViewScrollPositionNone, false);
        editor->tableView()->layoutIfNeeded();
        return std::dynamic_pointer_cast<TripDetailTableViewCell>(
            editor->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, section)));
    }
};
}  // namespace

TEST_F(TripEditorTest, ANewTripStartsFromTheDefaultVehicleAndType) {
    auto editor = openNewTrip();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->navLabel()->text(), "Add Trip");
    EXPECT_FALSE(editor->cancelBtn()->isHidden());
    // One section more than an automatic trip gets: the last one, section 5, holds the two
    // odometer rows.
    EXPECT_EQ(editor->tableView()->numberOfSections(), 6);
    EXPECT_EQ(editor->mileageRate_, "Medical");
    EXPECT_DOUBLE_EQ(value(editor->startOdometer_), 120.0);
    // Both readings start at the vehicle's odometer, so the distance between them is zero, which
    // is what the distance row shows as 0.00 below.
    EXPECT_DOUBLE_EQ(value(editor->endOdometer_), 120.0);
    editor->tableView()->layoutIfNeeded();
    EXPECT_EQ(row(editor, 1, 1)->detailTextLabel_->text(), "0.00");
    EXPECT_EQ(row(editor, 3, 0)->detailTextLabel_->text(), "Van");
    screen::render();
}

// Choosing a route sets the end reading from the start reading, so a second
// choice replaces the first distance instead of adding to it.
TEST_F(TripEditorTest, RepeatedRouteChoicesKeepTheOdometersConsistent) {
    auto editor = openNewTrip();
    auto home = placeAt(40.7, -74.0, "1 Home St");
    auto office = placeAt(40.8, -73.9, "9 Office Ave");
    // The start stays at 120, so ten miles put the end at 130.
    editor->didSetOrigin(home, office, *Decimal::fromDouble(10 * kMile));
    EXPECT_NEAR(value(editor->endOdometer_), 130.0, 1e-9);
    // Counted from the start again: 120 + 4 = 124. Adding to the previous end would give 134.
    editor->didSetOrigin(home, office, *Decimal::fromDouble(4 * kMile));
    EXPECT_NEAR(value(editor->endOdometer_), 124.0, 1e-9);
    // The invariant behind both choices: end less start equals the stored metres converted to
    // miles, here 4.
    EXPECT_NEAR(value(editor->endOdometer_) - value(editor->startOdometer_),
                value(editor->meters_) / kMile, 1e-9);
    EXPECT_DOUBLE_EQ(value(editor->startOdometer_), 120.0);

    // Zero latitude and longitude count as no coordinate. The 50 miles passed with this place
    // would move the end to 170 if they were taken.
    auto unlocated = placeAt(0, 0, "Nowhere");
    editor->didSetOrigin(home, unlocated, *Decimal::fromDouble(50 * kMile));
    EXPECT_NEAR(value(editor->endOdometer_), 124.0, 1e-9) << "a place without coordinate takes no distance";
}

// A null answer changes nothing. A real vehicle replaces the current one, sets both readings to
// its odometer and becomes the new default.
TEST_F(TripEditorTest, APickerAnswerWithoutVehicleKeepsVehicleAndReadings) {
    auto editor = openNewTrip();
    editor->didSelectVehicle(nullptr);
    ASSERT_TRUE(editor->vehicleData_);
    EXPECT_EQ(editor->vehicleData_->name_, "Van");
    EXPECT_DOUBLE_EQ(value(editor->startOdometer_), 120.0);

    auto other = std::make_shared<VehicleData>();
    other->name_ = "Car";
    other->odometer_ = Decimal::fromDouble(500.0);
    VehicleDataTable().insert(other);
    // Set directly, without touching the readings. After the vehicle change the readings are equal
    // while the distance is still three miles, so here the distance does not follow from the
    // readings.
    editor->meters_ = Decimal::fromDouble(3 * kMile);
    editor->didSelectVehicle(other);
    EXPECT_DOUBLE_EQ(value(editor->startOdometer_), 500.0);
    EXPECT_DOUBLE_EQ(value(editor->endOdometer_), 500.0);
    EXPECT_NEAR(value(editor->meters_), 3 * kMile, 1e-6) << "the distance stays";
    EXPECT_EQ(AppSettingManager::getDefaultVehicle(), other->v_id_);
}

// Each text is offered as a single insertion into an empty field, so the text under test is also
// the complete result the editor has to judge.
TEST_F(TripEditorTest, TheOdometerFieldTakesSevenCharactersAndOneDecimal) {
    auto editor = openNewTrip();
    auto field = std::make_shared<UITextField>();
    // The editor tells its fields apart by tag. A free-standing field with the right tag is
    // therefore enough, and no cell is needed.
    field->setTag(TripDetailsDelegate::kStartOdometerTag);
    struct Case {
        const char* typed;
        bool accepted;
    };
    // The cases separate the rules. 12345678 breaks only the length limit; 123.45 is short enough
    // at six characters but has two decimals; 1200.0. is exactly seven characters long, so only
    // its second point can be the reason for the refusal.
    for (const Case& c : {Case{"1234567", true}, Case{"12345678", false}, Case{"123.4", true},
                          Case{"123.45", false}, Case{"9", true}, Case{"1200.0.", false}}) {
        SCOPED_TRACE(c.typed);
        field->setText("");
        EXPECT_EQ(editor->shouldChangeCharactersInRange(field, NSRange{0, 0}, c.typed), c.accepted);
    }
}

// Unlike the direct call in the previous test, this goes through the real field in its row, key by
// key, and also checks what the person sees when a key is refused.
TEST_F(TripEditorTest, TypingIntoAnOdometerRefusesLettersAndASecondPointVisibly) {
    auto editor = openNewTrip();
    auto cell = row(editor, 5, 0);
    ASSERT_TRUE(cell);
    auto field = cell->odoTextField_;
    // The limits apply to the whole text, so the prefilled reading has to go before typing starts.
    field->setText("");
    // Key by key: 1 and 2 are taken, a is dropped, 0, 0, the point and 0 are taken, the second
    // point is refused, and 5 is refused as a second decimal. That leaves 1200.0.
    screen::type(field, "12a00.0.5");
    EXPECT_EQ(field->text(), "1200.0") << "the decimal pad has no letters; a second point and a second decimal are refused";
    EXPECT_TRUE(field->showsRefusal());
    // The field being typed in lies above the bar over the keyboard, where the refusal is seen.
    auto bar = field->inputAccessoryView();
    // The bar must be in a window, or converting its bounds to window coordinates below would mean
    // nothing.
    ASSERT_TRUE(bar && bar->window());
    const auto window = field->window();
    // Field, bar and table sit in different parts of the view tree, so their rectangles are
    // compared only after conversion to the window.
    const CGRect shown = field->convertRect(field->bounds(), window);
    // y grows downwards: the field's lower edge may touch the top of the bar but not pass it. The
    // next check keeps the field from being scrolled out above the table.
    EXPECT_LE(CGRectGetMaxY(shown), bar->convertRect(bar->bounds(), window).origin.y);
    EXPECT_GE(shown.origin.y, editor->tableView()->convertRect(editor->tableView()->bounds(), window).origin.y);
    // The red outline goes round the field alone, clear of the row's title,
    // whose words are whole; so in both odometer rows.
    for (long r : {0L, 1L}) {
        // Fetching a row may scroll the table, so the rectangles of the title and the field are
        // both taken after this call.
        auto odometer = row(editor, 5, r);
        ASSERT_TRUE(odometer);
        auto title = odometer->textLabel_;
        SCOPED_TRACE(title->text());
        const CGRect words = title->convertRect(title->bounds(), window);
        const CGRect outline = odometer->odoTextField_->convertRect(odometer->odoTextField_->bounds(), window);
        EXPECT_FALSE(CGRectIntersectsRect(outline, words)) << "outline " << outline << ", title " << words;
        // Half a point is allowed for rounding in the layout.
        EXPECT_GE(words.size.width, title->intrinsicContentSize().width - 0.5) << "the title is not cut short";
    }
    // The picture is taken before settling again, because the refusal mark is temporary and is
    // gone after that.
    screen::render("refused");
    screen::settle(1);
    EXPECT_FALSE(field->showsRefusal());
}

// If the edited reading crosses the other one, the other is moved to match it, and the distance
// becomes end less start in the current unit, converted to metres.
TEST_F(TripEditorTest, EndingAnOdometerEditKeepsStartBelowEndAndSetsTheDistance) {
    struct Case {
        const char* unit;
        double start, end;
        long typedTag;
        const char* typed;
        double wantStart, wantEnd, wantMeters;
    };
    // Tag 8 is the start field and 9 the end field. An end of 90 below a start of 100 pulls the
    // start down to 90; a start of 160 above an end of 150 lifts the end to 160; both leave no
    // distance. An end of 112.5 gives 12.5 units, which is 12.5 * 1609.344 m in miles and 12500 m
    // in Km. An empty start counts as 0, so an end of 120 gives 120 miles.
    const Case cases[] = {
        {"mi", 100, 100, 9, "90.0", 90, 90, 0},
        {"mi", 150, 150, 8, "160.0", 160, 160, 0},
        {"mi", 100, 100, 9, "112.5", 100, 112.5, 12.5 * kMile},
        {"Km", 100, 100, 9, "112.5", 100, 112.5, 12.5 * 1000},
        {"mi", 100, 120, 8, "", 0, 120, 120 * kMile},
    };
    auto editor = openNewTrip();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.unit << " " << c.typedTag << " " << c.typed);
        AppSettingManager::setAppUnitString(c.unit);
        // One editor serves every case, so both readings are set afresh and no case depends on the
        // result of the one before.
        editor->startOdometer_ = Decimal::fromDouble(c.start);
        editor->endOdometer_ = Decimal::fromDouble(c.end);
        auto field = std::make_shared<UITextField>();
        field->setTag(c.typedTag);
        field->setText(c.typed);
        editor->textFieldDidEndEditing(field);
        EXPECT_NEAR(value(editor->startOdometer_), c.wantStart, 1e-9);
        EXPECT_NEAR(value(editor->endOdometer_), c.wantEnd, 1e-9);
        EXPECT_NEAR(value(editor->meters_), c.wantMeters, 1e-6);
    }
}

// The user types an end reading and saves with the field still focused: the
// reading counts, the trip is stored and shown.
TEST_F(TripEditorTest, SavingANewTripStoresEveryFieldAndShowsIt) {
    auto editor = openNewTrip();
    editor->didSelectMileageRate("Business", "Client visit");
    editor->didTripNotesEntered("Parking at the back");
    // The route puts the end at 130. The reading typed below has to win over it, also in the
    // stored distance.
    editor->didSetOrigin(placeAt(40.7, -74.0, "1 Home St"), placeAt(40.8, -73.9, "9 Office Ave"),
                         *Decimal::fromDouble(10 * kMile));
    editor->tableView()->layoutIfNeeded();
    auto end = row(editor, 5, 1)->odoTextField_;
    // The tap gives the field focus, and nothing takes the focus away before Save is tapped.
    // Saving itself has to bring the pending text into the trip.
    screen::tap(end);
    end->setText("");
    screen::type(end, "131.5");
    screen::render();
    screen::tap(editor->doneBtn());
    screen::settle();

    EXPECT_TRUE(screen::onScreen<TripDetailsView>().empty()) << "the editor closed";
    auto stored = TripDataDBInterface().getLastTrip();
    ASSERT_TRUE(stored);
    const auto& trip = *stored->tData_;
    EXPECT_EQ(trip.trip_type_, "ManualTrip");
    EXPECT_EQ(trip.mileageRate_, "Business");
    EXPECT_EQ(trip.tripName_, "Client visit");
    EXPECT_EQ(trip.notes_, "Parking at the back");
    EXPECT_DOUBLE_EQ(value(trip.startOdometer_), 120.0);
    EXPECT_DOUBLE_EQ(value(trip.endOdometer_), 131.5);
    // 131.5 - 120 = 11.5 miles. Ten miles here would mean that the route's distance was stored and
    // the typed reading ignored.
    EXPECT_NEAR(value(trip.meters_), 11.5 * kMile, 1e-6);
    ASSERT_TRUE(stored->originPlaceData_);
    EXPECT_EQ(stored->originPlaceData_->address_, "1 Home St");
    EXPECT_EQ(stored->destinationPlaceData_->address_, "9 Office Ave");
    // The screen has to show the very trip that was stored, so the ids are compared rather than
    // the contents.
    EXPECT_EQ(screen_->tripDataEx()->tData_->t_id_, trip.t_id_);
    EXPECT_FALSE(screen_->mainView()->isHidden());
    const auto events = FIRAnalytics::loggedEventNames();
    // Exactly one event, with the mileage type in its name; two would mean that the save was
    // reported twice.
    EXPECT_EQ(std::count(events.begin(), events.end(), "newTrip_business"), 1);
}

TEST_F(TripEditorTest, EditingAnAutomaticTripHasNoOdometerRowsAndReportsAnUpdate) {
    auto stored = storeTrip(NSDate::date().dateByAddingTimeInterval(-3600), 5);
    // storeTrip makes a manual trip, so the type is changed and written back before the screen
    // loads it.
    stored->tData_->trip_type_ = "AutomaticTrip";
    TripDataDBInterface().update(stored);
    // The screen was shown in SetUp, when no trip was stored yet. It has to load this one before
    // it can be edited.
    screen_->updateCurrentTrip();
    screen::settle();
    screen_->didEditTripTapped(nullptr, screen_->tripDataEx());
    screen::settle();
    auto editor = screen::onScreen<TripDetailsView>().front();
    EXPECT_EQ(editor->navLabel()->text(), "Edit Trip");
    EXPECT_TRUE(editor->cancelBtn()->isHidden());
    // Five sections instead of six, because the odometer section is left out.
    EXPECT_EQ(editor->tableView()->numberOfSections(), 5);
    editor->didSelectMileageRate("Personal", "");
    screen::tap(editor->doneBtn());
    screen::settle();
    // The change is looked for in the store and on the screen, since either could be updated
    // without the other.
    EXPECT_EQ(TripDataDBInterface().get(stored->tData_->t_id_)->tData_->mileageRate_, "Personal");
    EXPECT_EQ(screen_->mainView()->pieChartView()->mileageRateLbL()->text(), "Personal");
}

// The store refuses the new trip's row (as a full disk would) after its two
// places were written: the whole save is dropped, so no place rows are left
// behind that belong to no trip. The person is told, and the editor stays open
// with everything entered, so Save once the store takes it again stores the
// trip whole.
TEST_F(TripEditorTest, ASaveThatFailsSaysSoAndKeepsTheEditorWithWhatWasEntered) {
    StoreFile file;
    // Taken before the attempt, so the later checks compare against this count and do not assume
    // an empty table.
    const long long placesBefore = file.count("PlaceDataRecord");
    // A trigger belongs to the database file, so it also acts on the app's own connection.
    // RAISE(ABORT) undoes only the failing insert and leaves an open transaction standing; the
    // places written earlier vanish only if the save rolls back as a whole.
    ASSERT_TRUE(file.exec("CREATE TRIGGER refuse_trips BEFORE INSERT ON \"TripDataRecord\" "
                          "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    auto editor = openNewTrip();
    editor->didSelectMileageRate("Business", "Client visit");
    editor->didSetOrigin(placeAt(40.7, -74.0, "1 Home St"), placeAt(40.8, -73.9, "9 Office Ave"),
                         *Decimal::fromDouble(10 * kMile));
    screen::tap(editor->doneBtn());
    screen::settle();
    EXPECT_EQ(file.count("TripDataRecord"), 0);
    EXPECT_EQ(file.count("PlaceDataRecord"), placesBefore);
    auto alert = screen::shownAlert();
    ASSERT_NE(alert, nullptr) << "a save that failed is said";
    EXPECT_EQ(alert->title(), "Warning");
    EXPECT_EQ(alert->message(), "The trip could not be saved. Please try again.");
    // Compared with the same editor object, so a fresh editor opened in place of the old one would
    // not pass.
    ASSERT_EQ(screen::onScreen<TripDetailsView>(), std::vector{editor}) << "the editor stays open";
    screen::render("refused");
    UITouchDriver::tapAlertAction(alert, "Ok");
    screen::settle();
    EXPECT_EQ(screen::shownAlert(), nullptr);
    EXPECT_FALSE(screen_->noTripMainView()->isHidden()) << "no trip is shown that is not stored";
    EXPECT_EQ(row(editor, 0, 1)->detailTextLabel_->text(), "Client visit");
    EXPECT_EQ(row(editor, 1, 0)->originAddressLabel_->text(), "1 Home St");
    EXPECT_EQ(row(editor, 1, 1)->detailTextLabel_->text(), "10.00");

    // With the trigger gone, the same editor saves again without any new input, which shows that
    // the failed attempt left its data usable.
    ASSERT_TRUE(file.exec("DROP TRIGGER refuse_trips"));
    screen::tap(editor->doneBtn());
    screen::settle();
    EXPECT_EQ(screen::shownAlert(), nullptr);
    EXPECT_TRUE(screen::onScreen<TripDetailsView>().empty());
    EXPECT_EQ(file.count("TripDataRecord"), 1);
    // Two more, the origin and the destination. Four would mean that the failed attempt had left
    // its places behind.
    EXPECT_EQ(file.count("PlaceDataRecord"), placesBefore + 2);
    auto stored = TripDataDBInterface().getLastTrip();
    ASSERT_TRUE(stored && stored->originPlaceData_ && stored->destinationPlaceData_);
    EXPECT_EQ(stored->tData_->tripName_, "Client visit");
    EXPECT_EQ(stored->originPlaceData_->address_, "1 Home St");
    EXPECT_EQ(stored->destinationPlaceData_->address_, "9 Office Ave");
    EXPECT_NEAR(value(stored->tData_->meters_), 10 * kMile, 1e-6);
    EXPECT_EQ(screen_->tripDataEx()->tData_->t_id_, stored->tData_->t_id_);
}

TEST_F(TripEditorTest, NotesAreMeasuredWrappedInsideTheRowsInsets) {
    auto editor = openNewTrip();
    const auto font = UIFont::fontWithName("Verdana", 15);
    const CGFloat width = editor->tableView()->frame().size.width;
    ASSERT_GT(width, 100);
    EXPECT_DOUBLE_EQ(editor->getNotesHeight(""), 19) << "no text still takes a line of the font";
    const CGFloat oneLine = editor->getNotesHeight("Client visit");

    // Wider than the table less its insets, yet narrower than the whole table: two lines.
    std::string note = "Parking";
    while (ZVStringUtils::widthOfString(note + " ab", font) <= width - 45) note += " ab";
    note += " ab";
    // Guards the premise: the note still fits the full table width, so a measurement that forgot
    // the insets would find a single line and fail the next check.
    ASSERT_LT(ZVStringUtils::widthOfString(note, font), width);
    const CGFloat twoLines = editor->getNotesHeight(note);
    // A factor of 1.5 lies between one line and two, so the check does not depend on the exact
    // line height. Below, three copies of the note need more than three lines against two, which
    // is again more than 1.5 times.
    EXPECT_GT(twoLines, oneLine * 1.5);
    EXPECT_GT(editor->getNotesHeight(note + " " + note + " " + note), twoLines * 1.5);
}

// Each popup closes into a table laid out again: the distance keeps clear of
// its unit and the start date stays the one chosen.
TEST_F(TripEditorTest, AfterAPopupClosesTheDistanceKeepsClearOfItsUnitAndTheDateStays) {
    auto editor = openNewTrip();
    // Written straight into the field, so the table has to be reloaded before the row shows 1.08.
    editor->meters_ = Decimal::fromDouble(1.08 * kMile);
    editor->tableView()->reloadData();
    screen::settle();
    const auto start = editor->startDate_;
    // Run after each popup. It fetches the cell anew and lays it out first, because frames read
    // before layout could be stale.
    auto distanceClearOfUnit = [&] {
        auto cell = row(editor, 1, 1);
        cell->layoutIfNeeded();
        EXPECT_EQ(cell->detailTextLabel_->text(), "1.08");
        EXPECT_FALSE(cell->unitLabel_->isHidden());
        EXPECT_LE(CGRectGetMaxX(cell->detailTextLabel_->frame()), CGRectGetMinX(cell->unitLabel_->frame()));
    };
    screen::tap(row(editor, 2, 2));
    screen::tap(screen::onScreen<TripNotesView>().front()->cancelButton());
    {
        SCOPED_TRACE("notes");
        distanceClearOfUnit();
    }
    screen::tap(row(editor, 4, 0));
    ASSERT_TRUE(editor->dateSelectionView_);
    // Saved without touching the picker, so the date has to come back unchanged.
    screen::tap(editor->dateSelectionView_->saveButton());
    {
        SCOPED_TRACE("start date");
        distanceClearOfUnit();
    }
    ASSERT_TRUE(editor->startDate_ && start);
    // Compares the moments themselves, as the picker may return a different date object for the
    // same time.
    EXPECT_EQ(editor->startDate_->timeIntervalSince1970(), start->timeIntervalSince1970());
    EXPECT_EQ(row(editor, 4, 0)->detailTextLabel_->text(), ZVDateTimeUtils::stringFromDate(*start));
    screen::render();
}
