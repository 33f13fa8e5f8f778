/*
 * Drives the expense category list and its editor by simulated taps and typing, then checks the
 * screen's own list and the stored table. The two list tests seed eight default categories with
 * setCategory() before pushing the list, open the editor as a popup and work inside it; an editor
 * without a superview is one that Done has closed. The grid test needs neither seed nor list and
 * builds the editor directly at several window widths.
 */
#include <gtest/gtest.h>

#include "catalog/screens/ExpCategoryView.h"
#include "catalog/screens/ExpenseListViewCtrl.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITextInputDriver.h"
#include "platform/ui/UITouchDriver.h"
#include "store/tables/ExpenseCategoryTable.h"
#include "tests/catalog/screens/CatalogScreenFixture.h"
#include "tracking/rates/UpgradeAppInstall.h"

namespace {
class CategoryScreensTest : public CatalogScreenTest {
protected:
    std::shared_ptr<ExpenseListViewCtrl> openList() {
        auto screen = std::make_shared<ExpenseListViewCtrl>();
        push(screen);
        return screen;
    }
    static std::vector<std::string> names(const ExpenseCategoryList& categories) {
        std::vector<std::string> out;
        for (const auto& category : categories) out.push_back(category->name_);
        return out;
    }
};

TEST_F(CategoryScreensTest, TheListIsSortedByIconAndFollowsEditsAndDeletions) {
    UpgradeAppInstall::setCategory();
    auto screen = openList();
    EXPECT_EQ(screen->title(), "Expenses");
    EXPECT_EQ(names(screen->categories()), (std::vector<std::string>{"Toll", "Gasoline", "Breakfast", "Coffee",
                                                                     "Maintenance", "Parking", "Roadside Assistance",
                                                                     "Carwash"}));
    render();
    tapRow(screen->tableView(), 7);  // Carwash, icon 25
    auto editor = popup<ExpCategoryView>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(label(editor->card(), "Edit Category") != nullptr, true);
    // Grid tags are 100 plus the icon number, so 102 changes Carwash from icon 25 to icon 2 and
    // moves it from row 7 to row 2, behind Gasoline.
    tap(editor->iconGrid()->viewWithTag(102));
    tapButton(editor->card(), "Done");
    EXPECT_EQ(names(screen->categories())[1], "Gasoline");
    EXPECT_EQ(names(screen->categories())[2], "Carwash") << "after every icon 2 in store order";

    // A swipe deletes from the store at once, with no Done to confirm it; row 0 is Toll.
    ASSERT_TRUE(UITouchDriver::swipeToDeleteRow(screen->tableView(), NSIndexPath::indexPathForRow(0, 0)));
    EXPECT_EQ(names(screen->categories()).front(), "Gasoline");
    EXPECT_FALSE(ExpenseCategoryTable().isExist("Toll"));
}

TEST_F(CategoryScreensTest, ANewCategoryRefusesSignsDuplicatesAndBlankNames) {
    UpgradeAppInstall::setCategory();
    auto screen = openList();
    tap(screen->addButton());
    auto editor = popup<ExpCategoryView>();
    ASSERT_NE(label(editor->card(), "New Category"), nullptr);
    auto field = editor->nameField();
    // The letters around the stop still go in, which leaves a name already seeded, ready for the
    // duplicate check below.
    type(field, "Car.wash");
    EXPECT_EQ(field->text(), "Carwash") << "the full stop is refused";
    ASSERT_NE(screen::shownAlert(), nullptr);
    EXPECT_EQ(screen::shownAlert()->message(), "Only Alphabets are allowed in the text");
    answerAlert("Ok");
    EXPECT_FALSE(UITextInputDriver::replaceRange(field, NSRange{0, 0}, "a,b"));
    answerAlert("Ok");
    field->resignFirstResponder();
    tapButton(editor->card(), "Done");
    EXPECT_NE(editor->superview(), nullptr) << "a taken name keeps the editor open";
    EXPECT_EQ(screen->categories().size(), 8u);

    // Blanks and tabs at both ends are trimmed before storing. The duplicate check minds case, so
    // carwash is accepted beside Carwash.
    type(field, "  carwash \t");
    render("new");
    tapButton(editor->card(), "Done");
    EXPECT_EQ(editor->superview(), nullptr);
    auto added = ExpenseCategoryTable().getAll().back();
    EXPECT_EQ(added->name_, "carwash");
    EXPECT_EQ(added->iconIndex_, 1) << "an untouched icon is the first";

    tap(screen->addButton());
    auto blank = popup<ExpCategoryView>();
    // A name of blanks alone closes the editor without storing: eight seeded plus carwash stay at
    // nine.
    type(blank->nameField(), "   ");
    tapButton(blank->card(), "Done");
    EXPECT_EQ(blank->superview(), nullptr);
    EXPECT_EQ(ExpenseCategoryTable().getAll().size(), 9u);
}

TEST_F(CategoryScreensTest, TheIconGridFitsTheWindowWidth) {
    struct Case {
        CGFloat width;
        long columns;
        CGFloat inset;
    } cases[] = {{320, 3, 20}, {375, 4, 12}, {414, 4, 32}};
    for (const auto& c : cases) {
        auto editor = ExpCategoryView::create(CGRectMake(0, 0, c.width, 700), nullptr, false);
        window()->addSubview(editor);
        const auto first = editor->iconGrid()->viewWithTag(101)->frame();
        // Tags run row by row, so 101 plus the column count is the first cell of the second row:
        // tag 104 at width 320, back at x 20.
        const auto wrapped = editor->iconGrid()->viewWithTag(101 + c.columns)->frame();
        EXPECT_EQ(first.origin.x, c.inset) << c.width;
        EXPECT_EQ(wrapped.origin.x, c.inset) << c.width;
        EXPECT_EQ(wrapped.origin.y, 70) << c.width;
        EXPECT_EQ(editor->selectionFrame()->frame(), CGRectMake(c.inset, 20, 70, 40)) << c.width;
        editor->removeFromSuperview();
    }
}
}  // namespace
