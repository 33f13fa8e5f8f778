/*
 * Pins the values AppConstants hands out: colours, report paths, layout sizes, the key window and
 * the status bar height. Colours are compared either as rounded 0...255 components through rgba255
 * or directly as UIColor values. The layout and window results depend on the shared device, screen
 * and key window, so those tests set that state first and then ask.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "platform/foundation/Container.h"
#include "platform/ui/UIDevice.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIWindow.h"
#include "store/AppConstants.h"
#include "store/logging/FileLogger.h"
#include "tests/support/TestEnvironment.h"

namespace {
// A colour's components back on the 0...255 scale they were picked on, alpha as is.
struct Rgba {
    double red, green, blue, alpha;
    // Compares the doubles exactly, which works for the colour components because rgba255 rounds
    // them to whole numbers first.
    friend bool operator==(const Rgba&, const Rgba&) = default;
    // Lets a failed comparison print readable components, such as 21/160/179 @1.
    friend std::ostream& operator<<(std::ostream& out, const Rgba& c) {
        return out << c.red << '/' << c.green << '/' << c.blue << " @" << c.alpha;
    }
};

// Dividing by 255 and multiplying again need not give back exactly 21, so the three components are
// rounded. Alpha is passed on untouched, because rounding would turn 0.5 into 1.
Rgba rgba255(const AppConstants::Color& color) {
    return {std::round(color->red() * 255), std::round(color->green() * 255), std::round(color->blue() * 255),
            color->alpha()};
}

// The times are taken out so that a test can compare the whole log text with a fixed string.
std::string readLog() { return logTextWithoutTimes(FileLogger::logFilePath()); }
}  // namespace

using AppConstantsTest = DrivloTest;

TEST_F(AppConstantsTest, ColorsHaveTheirPickedComponents) {
    struct Case {
        const char* name;
        // Holds the function and not a finished colour, so each colour is made inside the loop,
        // when its row is checked.
        std::function<AppConstants::Color()> make;
        Rgba expected;
    };
    const Case cases[] = {
        {"app_theme_color", AppConstants::app_theme_color, {21, 160, 179, 1}},
        {"app_theme_color_dark", AppConstants::app_theme_color_dark, {20, 149, 168, 1}},
        {"app_theme_color_light", AppConstants::app_theme_color_light, {23, 172, 191, 1}},
        {"app_secondary_color", AppConstants::app_secondary_color, {255, 204, 1, 1}},
        {"app_navBar_title_color", AppConstants::app_navBar_title_color, {76, 76, 76, 1}},
        {"app_navBar_title_color_highlight", AppConstants::app_navBar_title_color_highlight, {21, 160, 179, 1}},
        {"app_tabbar_color", AppConstants::app_tabbar_color, {255, 255, 255, 1}},
        {"app_background_color", AppConstants::app_background_color, {245, 245, 245, 1}},
        {"app_popup_close_bg_color", AppConstants::app_popup_close_bg_color, {235, 248, 250, 1}},
        {"app_map_route_color", AppConstants::app_map_route_color, {233, 58, 224, 1}},
        {"pie_orange_color", AppConstants::pie_orange_color, {239, 169, 59, 1}},
        {"app_seperator_color", AppConstants::app_seperator_color, {200, 200, 200, 1}},
        {"app_textfield_border_color", AppConstants::app_textfield_border_color, {229, 229, 229, 1}},
        {"app_textfield_border_color_yellow", AppConstants::app_textfield_border_color_yellow, {255, 168, 1, 1}},
        {"app_tablecell_detail_text_color", AppConstants::app_tablecell_detail_text_color, {0, 0, 0, 1}},
        {"app_textfield_text_color", AppConstants::app_textfield_text_color, {77, 77, 77, 1}},
        {"lightGrayColor", AppConstants::lightGrayColor, {128, 128, 128, 1}},
        {"purple_border_color", AppConstants::purple_border_color, {21, 160, 179, 1}},
        {"dest_color", AppConstants::dest_color, {255, 128, 128, 1}},
        {"sign_in_button_color", AppConstants::sign_in_button_color, {47, 181, 230, 1}},
    };
    for (const auto& c : cases) EXPECT_EQ(rgba255(c.make()), c.expected) << c.name;
}

TEST_F(AppConstantsTest, WhiteLevelsAreMadeAsGreysOfLevelOver255) {
    // Compares the colours themselves, without the rounding of rgba255, which would hide a small
    // difference in how the level is worked out.
    EXPECT_EQ(*AppConstants::app_table_seperator_color(), *UIColor::colorWithWhite(200.0 / 255, 1));
    EXPECT_EQ(*AppConstants::app_textfield_border_color(), *UIColor::colorWithWhite(229.0 / 255, 1));
}

TEST_F(AppConstantsTest, EveryCallMakesANewColor) {
    auto a = AppConstants::app_theme_color();
    auto b = AppConstants::app_theme_color();
    // The first check compares the pointers and the second the contents: two objects, one colour.
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->isEqual(b));
}

TEST_F(AppConstantsTest, OpaqueDarkTakesTheGivenAlpha) {
    EXPECT_EQ(rgba255(AppConstants::app_opaq_dark_color_withAlpha(0.5)), (Rgba{5, 20, 26, 0.5}));
    EXPECT_EQ(AppConstants::app_opaq_dark_color_withAlpha(0)->alpha(), 0);
    EXPECT_EQ(AppConstants::app_opaq_dark_color_withAlpha(1)->alpha(), 1);
}

TEST_F(AppConstantsTest, BothSelectionColorsAreTheThemeAtOneTenth) {
    // The theme colour's components, 21, 160 and 179, with an alpha of 0.1. The blue and the
    // purple selection share this one value.
    const UIColor expected(21.0 / 255, 160.0 / 255, 179.0 / 255, 0.1);
    EXPECT_EQ(*AppConstants::blue_selection_color(), expected);
    EXPECT_EQ(*AppConstants::purple_selection_color(), expected);
}

TEST_F(AppConstantsTest, ReportFilesLieDirectlyInDocuments) {
    const auto documents = Container::documentDirectory();
    EXPECT_EQ(AppConstants::getPDFFileName(), (documents / "DrivloReport.pdf").string());
    EXPECT_EQ(AppConstants::getCSVFileName(), (documents / "DrivloReport.csv").string());
    // The paths above are built from the same documentDirectory() call, so this line ties that
    // directory to the test's own home.
    EXPECT_EQ(documents, home() / "Documents");
}

TEST_F(AppConstantsTest, OnlyATabletTakesTheSplitLayoutWhoseSizesAreTheDetailColumns) {
    struct Case {
        const char* device;
        UIUserInterfaceIdiom idiom;
        CGSize screen;
        bool split;
        CGFloat width, popUpWidth, popUpHeight;
    };
    // The idiom decides the split, not the size: the phone with a 1024 by 1366 screen keeps its
    // full width. On a tablet the width is 256 less than the screen's, so 1024 gives 768 and 768
    // gives 512, and the pop-up is a square of that side.
    const Case cases[] = {
        {"phone", UIUserInterfaceIdiomPhone, {390, 844}, false, 390, 390, 844},
        // A phone's sizes follow its screen, however large.
        {"large phone screen", UIUserInterfaceIdiomPhone, {1024, 1366}, false, 1024, 1024, 1366},
        {"tablet sideways", UIUserInterfaceIdiomPad, {1024, 768}, true, 768, 768, 768},
        {"tablet upright", UIUserInterfaceIdiomPad, {768, 1024}, true, 512, 512, 512},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        // Idiom and bounds are both set before anything is asked, since the sizes depend on the
        // two together.
        UIDevice::currentDevice().setUserInterfaceIdiom(c.idiom);
        UIScreen::mainScreen().setBounds(CGRectMake(0, 0, c.screen.width, c.screen.height));
        EXPECT_EQ(AppConstants::isSplitView(), c.split);
        EXPECT_EQ(AppConstants::appScreenWidth(), c.width);
        EXPECT_EQ(AppConstants::appPopUpWidth(), c.popUpWidth);
        EXPECT_EQ(AppConstants::appPopUpHeight(), c.popUpHeight);
    }
}

TEST_F(AppConstantsTest, KeyWindowIsNilUntilAWindowIsMadeKey) {
    auto window = UIWindow::create(UIScreen::mainScreen().bounds());
    // The window already exists here, so creating one is not enough; it has to be made key.
    EXPECT_EQ(AppConstants::keyWindow(), nullptr);

    window->makeKeyAndVisible();
    EXPECT_EQ(AppConstants::keyWindow(), window);
}

TEST_F(AppConstantsTest, StatusBarHeightIsZeroWithoutAKeyWindowAndLogsEachCall) {
    auto window = UIWindow::create(UIScreen::mainScreen().bounds());
    EXPECT_EQ(AppConstants::statusBarHeight(), 0);

    window->makeKeyAndVisible();
    EXPECT_EQ(AppConstants::statusBarHeight(), 47);

    // The whole log is compared, so another call to statusBarHeight() in this test would add a
    // line and fail it. The call without a key window is logged too, with its zero.
    EXPECT_EQ(readLog(), "statusBarHeight: 0.000000\nstatusBarHeight: 47.000000\n");
}
