/*
 * Deletes a row from each of four lists by dragging it left in the window, and checks the store
 * before and after. Each list is described as data: how its record gets stored, the clicks that
 * lead to it, the clicks that follow Delete, and a probe of the store. Those descriptions are
 * crossed with three drag paces, and one parameterised test takes the resulting 12 cases through
 * the same steps. A case points into the static table of lists, which therefore has to stay in
 * place while the tests run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITableViewCell.h"
#include "store/AppNotifications.h"
#include "store/tables/ExpenseDataTable.h"
#include "store/tables/MerchantDataTable.h"
#include "store/tables/TripDataTable.h"
#include "store/tables/VehicleDataTable.h"
#include "store/tables/ExpenseCategoryTable.h"
#include "tests/app/walker/WindowApp.h"

namespace {

using Pace = WindowWalker::Pace;

// `field` is a pointer to member, such as &MerchantData::name_, so one search serves four record
// types. An empty list gives false; a second record with the same value would keep the answer true
// after the first is gone.
template <class List, class Field>
bool holds(const List& list, Field field, const std::string& value) {
    return std::any_of(list.begin(), list.end(), [&](const auto& item) { return (*item).*field == value; });
}

// A list whose rows the person deletes: the record stored first, the clicks
// from the tab to the list, the row's words, what the person confirms after
// Delete, and whether the record is still stored.
struct DeletableList {
    // Becomes part of the test's name, where GoogleTest takes letters, digits and underscores, and
    // also names the picture.
    const char* name;
    std::size_t tab;
    // Runs before the screens are told to read again. It does nothing for "Coffee", which must be
    // in the store already; the test asserts that first.
    std::function<void()> store;
    std::vector<const char*> path;
    const char* row;
    // Clicked in this order after Delete; when empty, the click on Delete must be enough by
    // itself.
    std::vector<const char*> confirm;
    std::function<bool()> stored;
};

const std::vector<DeletableList>& deletableLists() {
    // Built once on first use and never changed after, so the addresses that deletionCases takes
    // of its elements remain valid.
    static const std::vector<DeletableList> lists = {
        {"Merchants", 4,
         [] {
             auto merchant = std::make_shared<MerchantData>();
             merchant->name_ = "Hardware Depot";
             MerchantDataTable().insert(merchant);
         },
         {"Mileage Settings", "Merchants"}, "Hardware Depot", {},
         [] { return holds(MerchantDataTable().getAll(), &MerchantData::name_, "Hardware Depot"); }},
        {"Vehicles", 4,
         [] {
             auto vehicle = std::make_shared<VehicleData>();
             vehicle->name_ = "Delivery Van";
             vehicle->vehicle_icon_index_ = 2;
             VehicleDataTable().insert(vehicle);
         },
         {"Mileage Settings", "Vehicles"}, "Delivery Van", {"Ok"},
         [] { return holds(VehicleDataTable().getAll(), &VehicleData::name_, "Delivery Van"); }},
        {"ExpenseCategories", 4, [] {}, {"Mileage Settings", "Expense category"}, "Coffee", {},
         [] { return holds(ExpenseCategoryTable().getAll(), &ExpenseCategory::name_, "Coffee"); }},
        // The trip on the trip screen, the last of March: the delete is kept when the trip is saved.
        {"TripExpenses", 0,
         [] {
             auto trips = TripDataTable().getAll();
             auto trip = std::find_if(trips.begin(), trips.end(),
                                      [](const auto& t) { return t->tripName_ == "Client visit"; });
             // A failure here leaves just this lambda, with no expense inserted; the test's own
             // check of stored() then stops it.
             ASSERT_NE(trip, trips.end());
             auto expense = std::make_shared<ExpenseData>();
             // Ties the expense to the trip that the path below opens.
             expense->trip_id_ = (*trip)->t_id_;
             expense->categoryName_ = "Parking";
             expense->iconIndex_ = 13;
             expense->amount_ = Decimal::fromString("7.5");
             expense->date_ = (*trip)->startDate_;
             ExpenseDataTable().insert(expense);
         },
         {"Tap to edit", "Expenses"}, "Parking", {"Done", "Save"},
         [] { return holds(ExpenseDataTable().getAll(), &ExpenseData::categoryName_, "Parking"); }},
    };
    return lists;
}

struct DeletionCase {
    // Not owned: an element of the table in deletableLists.
    const DeletableList* list;
    Pace pace;
};

const char* paceName(Pace pace) { return pace == Pace::Fast ? "Fast" : pace == Pace::Slow ? "Slow" : "Held"; }

std::vector<DeletionCase> deletionCases() {
    std::vector<DeletionCase> cases;
    // The reference matters: with a copy, &list would point at a loop variable that is gone when
    // the tests run.
    for (const auto& list : deletableLists())
        for (Pace pace : {Pace::Fast, Pace::Slow, Pace::Held}) cases.push_back({&list, pace});
    return cases;
}

// The search begins at the view itself and climbs. A null view gives null, so the caller's one
// check covers both words that aren't shown and words outside a row.
std::shared_ptr<UITableViewCell> rowOf(const std::shared_ptr<UIView>& view) {
    for (auto above = view; above; above = above->superview())
        if (auto cell = std::dynamic_pointer_cast<UITableViewCell>(above)) return cell;
    return nullptr;
}

// convertRect gives the place within the view's window, and the window's own origin is added: a
// box at x 10 in a window at x 300 lies at 310. A view in no window keeps the converted frame.
CGRect onScreen(const std::shared_ptr<UIView>& view) {
    CGRect frame = view->convertRect(view->bounds(), nullptr);
    if (auto window = view->window()) {
        frame.origin.x += window->frame().origin.x;
        frame.origin.y += window->frame().origin.y;
    }
    return frame;
}

class ListDeletionWalkTest : public WindowApp, public ::testing::WithParamInterface<DeletionCase> {};

// Every list the person edits deletes a row as under a finger: a leftward
// drag, quick, slow or held before letting go, moves the row and uncovers its
// Delete button, and a click on it deletes the record from the store.
TEST_P(ListDeletionWalkTest, ALeftwardDragUncoversDeleteWhichDeletesTheRecord) {
    const DeletableList& list = *GetParam().list;
    list.store();
    ASSERT_TRUE(list.stored());
    // The record was stored behind the screens' backs, so they are told to read the store anew
    // before the walk to the list.
    NSNotificationCenter::defaultCenter().postNotificationName(kAppRefreshNotification);
    walker_->handle();
    clickTab(list.tab);
    for (const char* words : list.path) {
        auto target = walker_->shown(words);
        ASSERT_NE(target, nullptr) << "nothing shows \"" << words << "\"";
        walker_->click(target);
    }
    auto row = rowOf(walker_->shown(list.row));
    ASSERT_NE(row, nullptr) << "no row shows \"" << list.row << "\"";

    const CGRect frame = onScreen(row);
    // The drag starts 60 points right of the row's middle and ends 100 left of it, at one height:
    // a row 320 wide at x 0 is dragged from 220 to 60.
    const CGPoint from = CGPointMake(CGRectGetMidX(frame) + 60, CGRectGetMidY(frame));
    walker_->drag(from, CGPointMake(from.x - 160, from.y), GetParam().pace);
    EXPECT_LT(row->contentView()->transform().tx, 0) << "the row stays moved to the left";
    auto button = walker_->shown([&](const UIView& view) {
        auto shown = dynamic_cast<const UIButton*>(&view);
        // Asking for a descendant of the row keeps a "Delete" elsewhere on the screen from
        // counting.
        return shown && shown->titleForState(UIControlStateNormal) == "Delete" && view.isDescendantOfView(row);
    });
    ASSERT_NE(button, nullptr) << "the drag uncovers no Delete";
    const CGRect shown = onScreen(button);
    EXPECT_EQ(CGRectGetMaxX(shown), CGRectGetMaxX(frame)) << "Delete lies at the row's right edge";
    EXPECT_EQ(CGRectGetMinY(shown), CGRectGetMinY(frame));
    EXPECT_EQ(CGRectGetMaxY(shown), CGRectGetMaxY(frame));
    // Checked before the click, so that the record's absence at the end can be put down to Delete
    // and its confirmation.
    EXPECT_TRUE(list.stored()) << "the drag itself deletes nothing";
    // One picture a list is enough, and the three paces would share its name. The scale returns to
    // 1 for the clicks that follow.
    if (GetParam().pace == Pace::Fast) {
        UIScreen::mainScreen().setScale(3);
        screen::render(list.name);
        UIScreen::mainScreen().setScale(1);
    }

    walker_->click(button);
    // For the trip's expense this is Done and then Save, so the store is looked at after the trip
    // is saved, not right after Delete.
    for (const char* words : list.confirm) {
        auto target = walker_->shown(words);
        ASSERT_NE(target, nullptr) << "nothing shows \"" << words << "\"";
        walker_->click(target);
    }
    EXPECT_FALSE(list.stored());
}

INSTANTIATE_TEST_SUITE_P(Lists, ListDeletionWalkTest, ::testing::ValuesIn(deletionCases()),
                         [](const auto& info) {
                             // Gives names such as "MerchantsFast" or "VehiclesHeld", which must
                             // differ from case to case.
                             return std::string(info.param.list->name) + paceName(info.param.pace);
                         });

}  // namespace
