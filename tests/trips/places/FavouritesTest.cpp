/*
 * Exercises the stored favourites and the two popups that work on them: one names and stores an
 * address, the other lists the favourites to choose from or remove. A case fills the store through
 * FavoriteAddresses, opens a popup in the fixture's window, drives it with taps or typed text, and
 * then reads the store or the shared report object. Separate FavoriteAddresses objects work on the
 * same records, so one temporary can add what another reads back.
 */
#include <gtest/gtest.h>

#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITableViewCell.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UITextInputDriver.h"
#include "platform/ui/UITouchDriver.h"
#include "trips/places/AddFavoriteView.h"
#include "trips/places/FavAddressView.h"
#include "trips/places/FavoriteAddresses.h"
#include "tests/trips/places/PlacesFixture.h"

namespace {

// One object serves as delegate of both popups. It keeps the reported pointers themselves, so a
// case can check which object came back and not just its text.
struct FavouriteReports : FavAddressViewDelegate, AddFavoriteViewDelegate {
    void didSelectFavoriteAddress(const std::shared_ptr<FavoriteAddressData>& f) override { selected.push_back(f); }
    void didAddFavoriteAddress(const std::shared_ptr<FavoriteAddressData>& f) override { added.push_back(f); }
    std::vector<std::shared_ptr<FavoriteAddressData>> selected, added;
};

class FavouritesTest : public PlacesTest {
protected:
    static std::shared_ptr<FavoriteAddressData> record(std::string name, std::string address, double latitude = 39.78,
                                                       double longitude = -89.65) {
        auto favorite = std::make_shared<FavoriteAddressData>();
        favorite->name_ = std::move(name);
        favorite->address_ = std::move(address);
        favorite->latitude_ = Decimal::fromDouble(latitude);
        favorite->longitude_ = Decimal::fromDouble(longitude);
        return favorite;
    }
    // The delegate and the address are in place before the popup joins the window, and the screen
    // settles before the caller gets it, so the caller can tap its buttons right away.
    std::shared_ptr<AddFavoriteView> openAdd(const std::shared_ptr<FavoriteAddressData>& shown) {
        auto popup = AddFavoriteView::create(window()->bounds());
        popup->setDelegate_(reports_);
        popup->setFavoriteAddress(shown);
        window()->addSubview(popup);
        screen::settle();
        return popup;
    }
    std::shared_ptr<FavAddressView> openList(const std::shared_ptr<FavoriteAddressData>& shown) {
        auto popup = FavAddressView::create(window()->bounds());
        popup->setDelegate_(reports_);
        popup->setFavoriteAddress(shown);
        window()->addSubview(popup);
        screen::settle();
        return popup;
    }
    // Reads the store anew on each call and keeps the order of getAll, so comparing the result
    // with a list checks the sorting as well as the content.
    std::vector<std::string> names() {
        std::vector<std::string> all;
        for (const auto& f : FavoriteAddresses().getAll()) all.push_back(f->name_);
        return all;
    }
    std::shared_ptr<FavouriteReports> reports_ = std::make_shared<FavouriteReports>();
};

TEST_F(FavouritesTest, AnAddressIsAFavouriteOnlyByItsExactText) {
    FavoriteAddresses favourites;
    favourites.add(record("Home", "12 Oak Ave, Decatur"));
    struct Case {
        const char* address;
        bool exists;
    };
    // The near misses differ from the stored text by letter case alone and by one trailing space.
    // The empty string must not match either.
    for (const Case c : {Case{"12 Oak Ave, Decatur", true}, Case{"12 oak ave, decatur", false},
                         Case{"12 Oak Ave, Decatur ", false}, Case{"", false}})
        EXPECT_EQ(favourites.isExist(c.address), c.exists) << "\"" << c.address << "\"";
}

TEST_F(FavouritesTest, SavingTheAddPopupStoresTheNamedFavouriteInNameOrderAnEmptyNameFirst) {
    FavoriteAddresses().add(record("Office", "1 Main St, Springfield"));
    auto popup = openAdd(record("", "12 Oak Ave, Decatur", 39.84, -88.95));
    EXPECT_EQ(popup->addressLbl()->text(), "12 Oak Ave, Decatur");
    UITextInputDriver::typeText(popup->nameTextField(), "Home");
    screen::render();
    screen::tap(popup->saveButton());
    ASSERT_EQ(reports_->added.size(), 1u);
    EXPECT_EQ(reports_->added[0]->name_, "Home");
    // With a start position of 0, rfind can match only at the beginning, so a result of 0 means
    // the id has the prefix "far-"; otherwise it is npos.
    EXPECT_EQ(reports_->added[0]->fa_id_.rfind("far-", 0), 0u);
    EXPECT_EQ(names(), (std::vector<std::string>{"Home", "Office"}));
    EXPECT_TRUE(FavoriteAddresses().isExist("12 Oak Ave, Decatur"));

    // The name field is left as it opened, so the favourite is saved under the empty name.
    screen::tap(openAdd(record("", "7 Elm St, Peoria"))->saveButton());
    EXPECT_EQ(names(), (std::vector<std::string>{"", "Home", "Office"})) << "an empty name is kept and sorts first";

    screen::tap(openAdd(record("", "9 Pine Rd, Normal"))->cancelButton());
    EXPECT_EQ(names().size(), 3u) << "Cancel stores nothing";
}

TEST_F(FavouritesTest, TheListHighlightsTheShownAddressAndSaveReportsTheHighlightedFavourite) {
    for (const auto& f : {record("Office", "1 Main St, Springfield"), record("Home", "12 Oak Ave, Decatur"),
                          record("Gym", "3 Lake Rd, Peoria")})
        FavoriteAddresses().add(f);
    // Has the address of the stored Home but is a separate object with other coordinates, so the
    // pointer comparison below can tell it from the stored record.
    auto shown = record("", "12 Oak Ave, Decatur", 1, 2);
    auto popup = openList(shown);
    auto table = popup->tableView();
    table->layoutIfNeeded();
    // The rows follow name order, not the order of adding: Gym is row 0, Home row 1 and Office row
    // 2.
    auto home = table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0));
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(popup->noFavLabel()->isHidden());
    screen::render();
    screen::tap(popup->saveButton());
    ASSERT_EQ(reports_->selected.size(), 1u);
    EXPECT_EQ(reports_->selected[0], shown) << "without a tap, the record the opener gave";

    auto again = openList(shown);
    UITouchDriver::tapRow(again->tableView(), NSIndexPath::indexPathForRow(0, 0));
    EXPECT_EQ(again->selectedAddress(), "3 Lake Rd, Peoria");
    screen::tap(again->saveButton());
    // Both popups report to the same object, so the second Save brings the count to 2.
    ASSERT_EQ(reports_->selected.size(), 2u);
    EXPECT_EQ(reports_->selected[1]->name_, "Gym");
}

TEST_F(FavouritesTest, AStarRemovesExactlyItsRowsFavourite) {
    for (const auto& f : {record("A", "1 A St"), record("B", "2 B St"), record("C", "3 C St")})
        FavoriteAddresses().add(f);
    auto popup = openList(record("", "", 0, 0));
    auto table = popup->tableView();
    table->layoutIfNeeded();
    auto cell = table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0));
    ASSERT_NE(cell, nullptr);
    std::shared_ptr<UIButton> star;
    // The star is found by its type among the direct subviews of the cell's content view.
    for (const auto& view : cell->contentView()->subviews())
        if (auto button = std::dynamic_pointer_cast<UIButton>(view)) star = button;
    ASSERT_NE(star, nullptr);
    // Fires the button's action directly, without a touch at a point on the screen. Row 1 is B, so
    // A and C must remain.
    star->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "C"}));
    // The popup's own list has to shrink together with the store, or its rows would no longer
    // match the records.
    EXPECT_EQ(popup->favorites().size(), 2u);
}

TEST_F(FavouritesTest, AnEmptyListSaysSo) {
    // No favourite was added in this case, so the label for an empty list has to be visible.
    auto popup = openList(record("", "", 0, 0));
    EXPECT_FALSE(popup->noFavLabel()->isHidden());
}

}  // namespace
