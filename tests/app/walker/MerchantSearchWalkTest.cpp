#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "catalog/screens/MerchantDetailsView.h"
#include "platform/maps/PlaceAutocompleteViewController.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITableViewCell.h"
#include "platform/ui/UITextField.h"
#include "tests/app/walker/LayoutWindowApp.h"
#include "tests/support/RoadDatabase.h"
#include "trips/places/StoredPlacesSearch.h"

namespace {

// The towns of Istria as the place-name data has them.
class MerchantSearchWalkTest : public LayoutWindowApp {
protected:
    void SetUp() override {
        setenv("DRIVLO_PLACE_NAMES", RoadDatabase::testData("istria-towns").c_str(), 1);
        LayoutWindowApp::SetUp();
    }
    void TearDown() override {
        LayoutWindowApp::TearDown();
        unsetenv("DRIVLO_PLACE_NAMES");
    }
    std::shared_ptr<MerchantDetailsView> editor() {
        return std::static_pointer_cast<MerchantDetailsView>(
            walker_->shown([](const UIView& view) { return dynamic_cast<const MerchantDetailsView*>(&view) != nullptr; }));
    }
    static CGRect nameRow(const std::shared_ptr<MerchantDetailsView>& editor) {
        auto field = editor->kvView_()->field(0);
        return field->convertRect(field->bounds(), nullptr);
    }
    void settle() {
        screen::settle(1);
        walker_->handle();
    }
};

// A person adds a merchant: types its name, searches its town, picks it.
// The name stays, the town fills the address, and the form stays where the
// focus on the name put it (its first row at the top).
TEST_P(MerchantSearchWalkTest, APickedTownFillsTheAddressAndTheFormStaysPut) {
    goTo("Settings");
    click("Mileage Settings");
    settle();
    click("Merchants");
    settle();
    click("Add a Merchant");
    settle();
    auto form = editor();
    ASSERT_NE(form, nullptr);
    const CGRect openedAt = nameRow(form);
    walker_->click(form->kvView_()->field(0));
    walker_->type("Acme");
    settle();
    const CGRect typedAt = nameRow(form);
    EXPECT_EQ(typedAt, CGRectOffset(openedAt, 0, -20)) << "focusing the name takes the space above the form";
    // The place names are read in the background.
    ASSERT_TRUE(awaitOutside([] { return !placeNamesLoading(); }));
    walker_->click(form->searchButton());
    settle();
    walker_->type("Pula");
    settle();
    auto town = walker_->shown([](const UIView& view) {
        auto cell = dynamic_cast<const UITableViewCell*>(&view);
        return cell && cell->textLabel()->text() == "Pula";
    });
    ASSERT_NE(town, nullptr) << "the search finds the town";
    renderAtPhoneScale("search");
    walker_->click(town);
    settle();
    EXPECT_EQ(form->kvView_()->field(0)->text(), "Acme");
    EXPECT_NE(form->kvView_()->field(4)->text().find("Pula"), std::string::npos);
    EXPECT_EQ(nameRow(form), typedAt) << "the form did not move";
    renderAtPhoneScale("picked");
}

INSTANTIATE_TEST_SUITE_P(Layouts, MerchantSearchWalkTest, ::testing::Values(Layout::Phone, Layout::Tablet),
                         LayoutWindowApp::layoutName);

}  // namespace
