#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "catalog/screens/MileageRateView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UITabBar.h"
#include "tests/app/walker/LayoutWindowApp.h"

namespace {

class HomeTitleWalkTest : public LayoutWindowApp {
protected:
    // The words of a bar's title: the navigation bar's over the page, the tab bar's first tab.
    std::shared_ptr<UIView> titleOnBar(const std::string& words) {
        return walker_->shown([&](const UIView& view) {
            auto label = dynamic_cast<const UILabel*>(&view);
            if (!label || label->text() != words) return false;
            for (auto above = view.superview(); above; above = above->superview())
                if (std::dynamic_pointer_cast<UINavigationBar>(above) || std::dynamic_pointer_cast<UITabBar>(above))
                    return true;
            return false;
        });
    }
    // In the type picker in front: Personal, whose purpose is none, then Done.
    void choosePersonal() {
        auto picker = walker_->shown([](const UIView& view) { return dynamic_cast<const MileageRateView*>(&view) != nullptr; });
        ASSERT_NE(picker, nullptr) << "the type picker is open";
        click(picker->viewWithTag(201), "Personal");
        click(walker_->shownIn(picker, "Done"), "the picker's Done");
    }
    void expectTitlesLoseThePurpose(const std::string& picture, const std::function<void()>& change) {
        goTo("Home");
        ASSERT_NE(titleOnBar("Client visit"), nullptr) << "the title names the trip's purpose";
        change();
        screen::settle(1);
        walker_->handle();
        EXPECT_EQ(titleOnBar("Client visit"), nullptr) << "no bar names a purpose the trip no longer has";
        EXPECT_NE(titleOnBar("Home"), nullptr);
        renderAtPhoneScale(picture);
    }
};

// The title and the first tab name the purpose of the trip Home shows; when a
// new type takes the purpose away, they say "Home" at once, whichever way it went.
TEST_P(HomeTitleWalkTest, ThePurposeTakenAwayOnTheCardLeavesTheTitlesAtOnce) {
    expectTitlesLoseThePurpose("card", [&] {
        click(cardsPurpose("Client visit"), "the card's purpose");
        choosePersonal();
    });
}

TEST_P(HomeTitleWalkTest, ThePurposeTakenAwayInTheEditorLeavesTheTitlesAtOnce) {
    expectTitlesLoseThePurpose("editor", [&] {
        click("Tap to edit");
        click("Mileage category");
        choosePersonal();
        click("Save");
    });
}

INSTANTIATE_TEST_SUITE_P(Layouts, HomeTitleWalkTest, ::testing::Values(Layout::Phone, Layout::Tablet),
                         LayoutWindowApp::layoutName);

}  // namespace
