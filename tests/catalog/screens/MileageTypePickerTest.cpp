/*
 * Drives the mileage type picker, and the purpose list that opens on top of it, with simulated
 * taps, typing and swipes. Tests open a picker for a trip's type and purpose, act on it, and
 * compare what arrives in answer_ when it closes. Purposes are kept per type in
 * MileageRatePurposeTable, so a test that needs several rows stores them before it opens the list,
 * and reads the table again to see what an edit or a deletion left behind.
 */
#include <gtest/gtest.h>

#include "catalog/screens/MileageRateView.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITextInputDriver.h"
#include "platform/ui/UITouchDriver.h"
#include "store/tables/MileageRatePurposeTable.h"
#include "tests/catalog/screens/CatalogScreenFixture.h"

namespace {
// Keeps the reports in order of arrival instead of just the last one, so a test can compare the
// whole vector and notice a missing or a doubled report.
struct Answer : MileageRateViewDelegae {
    std::vector<std::pair<std::string, std::string>> reports;
    void didSelectMileageRate(const std::string& type, const std::string& purpose) override {
        reports.emplace_back(type, purpose);
    }
};

class MileageTypePickerTest : public CatalogScreenTest {
protected:
    // Type and purpose play the part of the trip's current values. The delegate is attached before
    // the view enters the window, so answer_ is in place for the first touch.
    std::shared_ptr<MileageRateView> openPicker(const std::string& type, const std::string& purpose) {
        auto picker = MileageRateView::create(window()->bounds(), CGRectZero, NSDate::date(), type, purpose);
        picker->setDelegate_(answer_);
        picker->setParentVc(screen());
        window()->addSubview(picker);
        settle();
        return picker;
    }
    // The ring lies over the icon of the type at `index`.
    static bool ringOn(const std::shared_ptr<MileageRateView>& picker, long index) {
        // Views are found by a base plus the type's index: 200 for the icon, 300 for the control
        // that opens the purposes, 500 for the purpose label. The indexes run Business 0, Personal
        // 1, Medical 2, Charity 3, so Medical's icon has tag 202.
        auto icon = picker->containerView_()->viewWithTag(200 + index);
        // Frames of views with different parents can't be compared directly, so the icon's bounds
        // are brought into the card's coordinates first. The comparison is exact; a ring that is
        // off by a fraction of a point fails.
        const CGRect iconRect = icon->convertRect(icon->bounds(), picker->card());
        return picker->selView_()->frame() == iconRect;
    }
    static std::shared_ptr<UILabel> purposeLabel(const std::shared_ptr<MileageRateView>& picker, long index) {
        return std::dynamic_pointer_cast<UILabel>(picker->containerView_()->viewWithTag(500 + index));
    }
    std::shared_ptr<SelectMileageNameView> openPurposes(const std::shared_ptr<MileageRateView>& picker) {
        // The tag has to follow the selected type, because the controls of other types are hidden:
        // with Medical selected, 302 is visible and 300 is not.
        tap(picker->containerView_()->viewWithTag(300 + picker->selectedIndex_()));
        return popup<SelectMileageNameView>();
    }
    static void storePurpose(const std::string& type, const std::string& text) {
        auto purpose = std::make_shared<MileageRatePurposeData>();
        // The link to the type is the type's name itself, the same key that getList takes.
        purpose->mr_id_ = type;
        purpose->p_name_ = text;
        MileageRatePurposeTable().insert(purpose);
    }
    static std::vector<std::string> listed(const std::shared_ptr<SelectMileageNameView>& purposes) {
        std::vector<std::string> names;
        // The order of the list is kept, so comparing the result also checks the sorting.
        for (const auto& p : purposes->mileageNameArr_()) names.push_back(p->p_name_);
        return names;
    }
    std::shared_ptr<Answer> answer_ = std::make_shared<Answer>();
};

TEST_F(MileageTypePickerTest, TheTripsTypeWearsTheRingAndDoneReportsItWithItsPurpose) {
    auto picker = openPicker("Medical", "Check-up");
    EXPECT_TRUE(ringOn(picker, 2));
    EXPECT_EQ(purposeLabel(picker, 2)->text(), "Check-up");
    EXPECT_FALSE(purposeLabel(picker, 2)->isHidden());
    EXPECT_TRUE(purposeLabel(picker, 0)->isHidden());
    EXPECT_FALSE(picker->containerView_()->viewWithTag(302)->isHidden());
    EXPECT_TRUE(picker->containerView_()->viewWithTag(300)->isHidden());
    EXPECT_EQ(labelTexts(picker->card()), (std::vector<std::string>{"Select Type", "Done", "Business", "Personal", "Medical",
                                                                    "Charity", "Check-up"}));
    render();
    tapButton(picker->card(), "Done");
    // Comparing the whole vector proves that Done reported exactly once.
    EXPECT_EQ(answer_->reports, (std::vector<std::pair<std::string, std::string>>{{"Medical", "Check-up"}}));
    EXPECT_EQ(picker->superview(), nullptr) << "the picker closed";
}

TEST_F(MileageTypePickerTest, AnotherTypeDropsThePurposeAndATapOutsideReportsLikeDone) {
    // "None" is none of the four types, so the picker falls back to index 0, but it keeps the
    // purpose it was given until another type is tapped.
    auto picker = openPicker("None", "Kept");
    EXPECT_TRUE(ringOn(picker, 0)) << "a trip without a type shows Business";
    tap(picker->containerView_()->viewWithTag(201));  // Personal
    EXPECT_TRUE(ringOn(picker, 1));
    EXPECT_EQ(purposeLabel(picker, 1)->text(), "");
    // The point (5, 5) lies in the window's corner, outside the card.
    UITouchDriver::tap(window(), CGPointMake(5, 5));
    settle();
    EXPECT_EQ(answer_->reports, (std::vector<std::pair<std::string, std::string>>{{"Personal", ""}}));

    // Here no type is tapped, so the fallback Business goes out together with the untouched
    // purpose. The vector still holds the report of the first picker, hence back().
    auto untouched = openPicker("None", "Kept");
    tapButton(untouched->card(), "Done");
    EXPECT_EQ(answer_->reports.back(), std::make_pair(std::string("Business"), std::string("Kept")));
}

TEST_F(MileageTypePickerTest, PurposesAreStoredPerTypeTickedAndReported) {
    // The rows are stored against the expected order, so the list has to sort them itself.
    storePurpose("Business", "zoo visit");
    storePurpose("Business", "Audit");
    storePurpose("Medical", "Dentist");
    auto picker = openPicker("Business", "Audit");
    auto purposes = openPurposes(picker);
    ASSERT_NE(purposes, nullptr);
    EXPECT_EQ(listed(purposes), (std::vector<std::string>{"Audit", "zoo visit"}));
    auto field = purposes->addMileageNameTextField_();

    type(field, "Client lunch");
    UITextInputDriver::pressReturn(field);
    settle();
    type(field, "Audit");  // the same text again stores nothing
    UITextInputDriver::pressReturn(field);
    type(field, "audit");  // another case is another purpose
    UITextInputDriver::pressReturn(field);
    settle();
    // Two of the three entries were new, which makes four rows. Capitals sort before small
    // letters, so "audit" stands after "Client lunch" and not beside "Audit".
    EXPECT_EQ(listed(purposes), (std::vector<std::string>{"Audit", "Client lunch", "audit", "zoo visit"}));
    EXPECT_EQ(purposes->selectedMileageName_(), "audit");
    render();

    // A row tap picks the purpose and closes; the type picker shows it at once.
    tapRow(purposes->tableView_(), 1);
    // Row 1 of the sorted list was "Client lunch" while "audit" was ticked, so the label below
    // shows that the tap replaced the tick.
    EXPECT_EQ(purposes->superview(), nullptr);
    EXPECT_EQ(purposeLabel(picker, 0)->text(), "Client lunch");
    tapButton(picker->card(), "Done");
    EXPECT_EQ(answer_->reports.back(), std::make_pair(std::string("Business"), std::string("Client lunch")));
    EXPECT_EQ(MileageRatePurposeTable().getList("Medical").size(), 1u) << "other types are untouched";
}

TEST_F(MileageTypePickerTest, LeavingTheEmptyFieldKeepsThePurposeAndTypingOneReplacesIt) {
    auto picker = openPicker("Charity", "Food bank");
    auto purposes = openPurposes(picker);
    // Tapping into "Add new" and then Done without typing.
    ASSERT_TRUE(UITextInputDriver::beginEditing(purposes->addMileageNameTextField_()));
    tapButton(purposes->card(), "Done");
    EXPECT_EQ(purposeLabel(picker, 3)->text(), "Food bank");
    // No purpose was stored by this test, so the single row can only come from the purpose the
    // picker was opened with.
    EXPECT_EQ(listed(openPurposes(picker)), std::vector<std::string>{"Food bank"})
        << "the trip's purpose is stored under its type";

    // The popup opened inside the expectation above is still on screen, so it is looked up here
    // and not opened by another tap.
    auto again = popup<SelectMileageNameView>();
    type(again->addMileageNameTextField_(), "Shelter");
    tapButton(again->card(), "Done");  // Done while typing stores and reports the text
    EXPECT_EQ(purposeLabel(picker, 3)->text(), "Shelter");
    tapButton(picker->card(), "Done");
    EXPECT_EQ(answer_->reports.back(), std::make_pair(std::string("Charity"), std::string("Shelter")));
}

TEST_F(MileageTypePickerTest, ASwipeDeletesAPurposeOnlyAfterTheConfirmation) {
    storePurpose("Personal", "Gym");
    storePurpose("Personal", "Shop");
    auto picker = openPicker("Personal", "");
    auto purposes = openPurposes(picker);
    auto table = purposes->tableView_();
    // A failed assertion inside the lambda leaves the lambda alone; the test is marked as failed
    // but runs on. The cell is looked up on each call because a deletion moves the rows.
    auto swipeRow = [&](long row) {
        auto cell = table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0));
        // Converting to a null view gives window coordinates, which is what the touch driver is
        // handed.
        const CGRect rect = cell->convertRect(cell->bounds(), nullptr);
        ASSERT_TRUE(UITouchDriver::swipe(window(), CGPointMake(CGRectGetMidX(rect), CGRectGetMidY(rect)),
                                         UISwipeGestureRecognizerDirectionLeft));
        settle();
    };
    swipeRow(0);
    ASSERT_NE(screen::shownAlert(), nullptr);
    EXPECT_EQ(screen::shownAlert()->message(), "Are you sure you want to delete this purpose?");
    // Cancel is tried first, to show that the swipe by itself removes nothing. The second swipe
    // then meets "Gym" in row 0 again.
    ASSERT_TRUE(answerAlert("Cancel"));
    EXPECT_EQ(listed(purposes), (std::vector<std::string>{"Gym", "Shop"}));
    swipeRow(0);
    ASSERT_TRUE(answerAlert("Delete"));
    EXPECT_EQ(listed(purposes), std::vector<std::string>{"Shop"});
    EXPECT_EQ(MileageRatePurposeTable().getList("Personal").size(), 1u);
}
}  // namespace
