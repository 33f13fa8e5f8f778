#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "catalog/screens/MileageRateView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UITabBar.h"
#include "tests/app/walker/LayoutWindowApp.h"
#include "trips/screen/MainPieChartView.h"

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
};

// The title and the first tab name the purpose of the trip Home shows; when a
// new type takes the purpose away, they say "Home" at once, whichever way it went.
TEST_P(HomeTitleWalkTest, ATripsPurposeTakenAwayLeavesTheTitlesAtOnce) {
    struct Case {
        const char* way;
        const char* picture;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"the card's type", "card", [&] {
             click(walker_->shown([](const UIView& view) {
                       auto label = dynamic_cast<const UILabel*>(&view);
                       if (!label || label->text() != "Client visit") return false;
                       for (auto above = view.superview(); above; above = above->superview())
                           if (std::dynamic_pointer_cast<MainPieChartView>(above)) return true;
                       return false;
                   }),
                   "the card's purpose");
             choosePersonal();
         }},
        {"the editor", "editor", [&] {
             click("Tap to edit");
             click("Mileage category");
             choosePersonal();
             click("Save");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        goTo("Home");
        // Each case starts from the trip with its purpose.
        storeTrip(ZVDateTimeUtils::dateWithYear(2024, 3, 15, 9, 0, 0), "Client visit", "16093.44");
        NSNotificationCenter::defaultCenter().postNotificationName(kAppRefreshNotification);
        screen::settle(1);
        walker_->handle();
        ASSERT_NE(titleOnBar("Client visit"), nullptr) << "the title names the trip's purpose";
        c.change();
        screen::settle(1);
        walker_->handle();
        EXPECT_EQ(titleOnBar("Client visit"), nullptr) << "no bar names a purpose the trip no longer has";
        EXPECT_NE(titleOnBar("Home"), nullptr);
        screen::render(c.picture);
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, HomeTitleWalkTest, ::testing::Values(Layout::Phone, Layout::Tablet),
                         LayoutWindowApp::layoutName);

}  // namespace
