/*
 * Sets looks on the appearance proxies and checks which controls take them. A proxy's setting
 * reaches controls created after it, subclasses included, and a value set on the control itself
 * wins over it. The same route is followed into what a navigation bar and a search bar show, where
 * a tint can also come from the window. The order of setting and creating is therefore part of
 * what each test checks.
 */
#include <gtest/gtest.h>

#include "platform/ui/UIAppearance.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UISearchBar.h"
#include "platform/ui/UITableViewCell.h"
#include "platform/ui/UIWindow.h"
#include "tests/support/TestEnvironment.h"

namespace {
// Colours are compared by value through the dereferenced pointers, so these shared objects need
// not be the ones a control hands back.
const auto kRed = UIColor::colorWithRed(1, 0, 0, 1);
const auto kGreen = UIColor::colorWithRed(0, 1, 0, 1);
const auto kBlue = UIColor::colorWithRed(0, 0, 1, 1);

class UIAppearanceTest : public DrivloTest {};

// Adds nothing but the inherited constructors, so a red background on it can only have come
// through the proxy of its base class.
class OwnCell : public UITableViewCell {
public:
    using UITableViewCell::UITableViewCell;
};

TEST_F(UIAppearanceTest, ControlsMadeAfterASettingTakeItSubclassesTooAndTheirOwnSettingsWin) {
    auto before = std::make_shared<UITableViewCell>();
    UITableViewCell::appearance().set(&UIView::setBackgroundColor, kRed);
    EXPECT_EQ(*before->backgroundColor(), *UIColor::whiteColor()) << "a control already made keeps its look";
    EXPECT_EQ(*std::make_shared<OwnCell>()->backgroundColor(), *kRed);
    auto own = std::make_shared<UITableViewCell>();
    own->setBackgroundColor(kBlue);
    EXPECT_EQ(*own->backgroundColor(), *kBlue);

    // Clears the proxies, after which a new cell is white again.
    UIAppearanceRegistry::resetAll();
    EXPECT_EQ(*std::make_shared<UITableViewCell>()->backgroundColor(), *UIColor::whiteColor());
}

// The bar draws its title and its titled items with the proxies' fonts and colours.
TEST_F(UIAppearanceTest, TheNavigationBarShowsTitleAndItemsInTheirAttributes) {
    const NSAttributes green{{NSForegroundColorAttributeName, kGreen}};
    // The proxies are set before the bar and its item are made, since a control that already
    // exists would keep its look.
    UINavigationBar::appearance().set(&UINavigationBar::setTitleTextAttributes, green);
    UIBarButtonItem::appearance().set(&UIBarButtonItem::setTitleTextAttributes, green, UIControlStateNormal);
    auto bar = std::make_shared<UINavigationBar>(CGRectMake(0, 0, 320, 44));
    auto item = std::make_shared<UINavigationItem>("Trips");
    item->setRightBarButtonItem(std::make_shared<UIBarButtonItem>("Edit", UIBarButtonItemStylePlain, nullptr));
    bar->setItems({item});
    // Lays the bar out now, so that the title label and item button can be inspected without
    // waiting for a later pass.
    bar->layoutIfNeeded();
    EXPECT_EQ(*bar->titleLabel()->textColor(), *kGreen);
    // The right item's button is the last subview of the bar. The cast and the assertion stop the
    // test here if something else is on top.
    auto edit = std::dynamic_pointer_cast<UIButton>(bar->subviews().back());
    ASSERT_TRUE(edit);
    EXPECT_EQ(*edit->currentTitleColor(), *kGreen);
}

// A search bar's Cancel is in the tint of where the bar is shown: the
// proxy's, the bar's own, or the window's it joins; never a blue of its own.
TEST_F(UIAppearanceTest, ASearchBarsCancelTakesTheBarsTint) {
    auto window = UIWindow::create(CGRectMake(0, 0, 320, 480));
    window->setTintColor(kGreen);
    auto inherited = UISearchBar::create(CGRectMake(0, 0, 320, UISearchBar::kHeight));
    window->addSubview(inherited);
    EXPECT_EQ(*inherited->cancelButton()->currentTitleColor(), *kGreen) << "the window's tint";

    UISearchBar::appearance().set(&UIView::setTintColor, kRed);
    auto themed = UISearchBar::create(CGRectMake(0, 0, 320, UISearchBar::kHeight));
    // Joining a green window does not replace the red this bar took when it was made.
    window->addSubview(themed);
    EXPECT_EQ(*themed->cancelButton()->currentTitleColor(), *kRed) << "the proxy's tint, over the window's";
    themed->setTintColor(kBlue);
    EXPECT_EQ(*themed->cancelButton()->currentTitleColor(), *kBlue) << "the bar's own, set later";
}
}  // namespace
