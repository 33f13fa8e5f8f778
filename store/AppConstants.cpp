/*
 * Supplies colours, report paths and layout measures, computed anew on each call with nothing
 * cached. Palette entries go through rgb, grey or whiteLevel, and some borrow another entry so
 * that they follow it when it changes. The layout functions start from isSplitView: a tablet gets
 * a fixed column from splitViewSide, a phone the full screen. Since the screen and key window are
 * read at call time, a caller that keeps a result must ask again after the bounds or the key
 * window change.
 */
#include "store/AppConstants.h"

#include "platform/foundation/Container.h"
#include "platform/foundation/StringFormat.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIDevice.h"
#include "platform/ui/UIScreen.h"
#include "store/logging/FileLogger.h"

namespace {
// Components on the 0...255 scale the colours were picked on.
AppConstants::Color rgb(double red, double green, double blue, double alpha = 1) {
    // Only the colour components are divided: rgb(21, 160, 179) becomes about 0.08, 0.63 and 0.70,
    // while alpha is already on the 0...1 scale.
    return UIColor::colorWithRed(red / 255, green / 255, blue / 255, alpha);
}
AppConstants::Color grey(double level) { return rgb(level, level, level); }
// Takes the same 0...255 scale as grey but builds the colour from a single white component: 200
// gives about 0.78.
AppConstants::Color whiteLevel(double level) { return UIColor::colorWithWhite(level / 255, 1); }

// The split layout's width for popups and screens, by the screen it runs on.
CGFloat splitViewSide() { return UIScreen::mainScreen().bounds().size.width >= 1024 ? 768 : 512; }

// The border colour's red, green and blue as they are now, at a light fill opacity.
AppConstants::Color selectionFill(const AppConstants::Color& border) {
    double red = 0, green = 0, blue = 0;
    border->getRed(&red, &green, &blue, nullptr);
    // The border's own alpha is not read, so the fill has opacity 0.1 whatever the border's is.
    // With the theme colour as border this is 21, 160, 179 at one tenth.
    return UIColor::colorWithRed(red, green, blue, 0.1);
}
}  // namespace

AppConstants::Color AppConstants::app_theme_color() { return rgb(21, 160, 179); }
AppConstants::Color AppConstants::app_theme_color_dark() { return rgb(20, 149, 168); }
AppConstants::Color AppConstants::app_theme_color_light() { return rgb(23, 172, 191); }
AppConstants::Color AppConstants::app_secondary_color() { return rgb(255, 204, 1); }
AppConstants::Color AppConstants::app_navBar_title_color() { return grey(76); }
AppConstants::Color AppConstants::app_navBar_title_color_highlight() { return app_theme_color(); }
AppConstants::Color AppConstants::app_tabbar_color() { return UIColor::whiteColor(); }
AppConstants::Color AppConstants::amount_label_color() { return grey(120); }
AppConstants::Color AppConstants::app_background_color() { return grey(245); }
AppConstants::Color AppConstants::app_leftViewBG_color() { return grey(245); }
AppConstants::Color AppConstants::app_opaq_dark_color_withAlpha(double alpha) { return rgb(5, 20, 26, alpha); }
AppConstants::Color AppConstants::app_popup_close_bg_color() { return rgb(235, 248, 250); }
AppConstants::Color AppConstants::app_loader_bg_color() { return rgb(92, 192, 229); }
AppConstants::Color AppConstants::app_loader_color() { return UIColor::whiteColor(); }
AppConstants::Color AppConstants::app_blue_segment_color() { return rgb(61, 169, 220); }
AppConstants::Color AppConstants::app_map_route_color() { return rgb(233, 58, 224); }
AppConstants::Color AppConstants::pie_bg_color() { return rgb(237, 250, 255); }
AppConstants::Color AppConstants::pie_blue_color() { return rgb(102, 214, 255); }
AppConstants::Color AppConstants::pie_green_color() { return rgb(92, 204, 139); }
AppConstants::Color AppConstants::pie_yellow_color() { return rgb(240, 232, 107); }
AppConstants::Color AppConstants::pie_orange_color() { return rgb(239, 169, 59); }
AppConstants::Color AppConstants::pie_label_color() { return grey(51); }
AppConstants::Color AppConstants::app_tablecell_cell_highlight_color() { return rgb(223, 239, 240); }
AppConstants::Color AppConstants::app_seperator_color() { return whiteLevel(200); }
AppConstants::Color AppConstants::app_table_seperator_color() { return whiteLevel(200); }
AppConstants::Color AppConstants::app_tablecell_text_color() { return grey(51); }
AppConstants::Color AppConstants::app_tablecell_detail_text_color() { return rgb(0, 0, 0); }
AppConstants::Color AppConstants::app_tablecell_note_text_color() { return grey(120); }
AppConstants::Color AppConstants::app_tablecell_highlighted_text_color() { return app_theme_color(); }
AppConstants::Color AppConstants::app_textfield_border_color() { return whiteLevel(229); }
AppConstants::Color AppConstants::app_textfield_border_color_yellow() { return rgb(255, 168, 1); }
AppConstants::Color AppConstants::app_textfield_text_color() { return grey(77); }
AppConstants::Color AppConstants::app_placeholder_color() { return grey(153); }
AppConstants::Color AppConstants::app_title_gray_color() { return grey(128); }
AppConstants::Color AppConstants::whiteColor() { return UIColor::whiteColor(); }
AppConstants::Color AppConstants::lightGrayColor() { return grey(128); }
AppConstants::Color AppConstants::blue_border_color() { return app_theme_color(); }
AppConstants::Color AppConstants::blue_selection_color() { return selectionFill(blue_border_color()); }
AppConstants::Color AppConstants::purple_border_color() { return app_theme_color(); }
// Reads the theme colour directly, so changing purple_border_color alone would leave this fill as
// it is; the blue fill above does follow its border.
AppConstants::Color AppConstants::purple_selection_color() { return selectionFill(app_theme_color()); }
AppConstants::Color AppConstants::purple_text_color() { return rgb(181, 51, 255); }
AppConstants::Color AppConstants::orange_text_color() { return rgb(255, 140, 0); }
AppConstants::Color AppConstants::blue_text_color() { return rgb(0, 176, 235); }
AppConstants::Color AppConstants::origin_color() { return rgb(36, 179, 83); }
AppConstants::Color AppConstants::dest_color() { return rgb(255, 128, 128); }
AppConstants::Color AppConstants::greenColor() { return rgb(82, 204, 102); }
AppConstants::Color AppConstants::sign_in_button_color() { return rgb(47, 181, 230); }

// Only builds the path and creates no file. The name is fixed, so each report of this kind shares
// one path.
std::string AppConstants::getPDFFileName() { return (Container::documentDirectory() / "DrivloReport.pdf").string(); }
std::string AppConstants::getCSVFileName() { return (Container::documentDirectory() / "DrivloReport.csv").string(); }

bool AppConstants::isSplitView() { return UIDevice::currentDevice().userInterfaceIdiom() == UIUserInterfaceIdiomPad; }

// On a tablet the result depends on the current screen width alone: 1024 gives 768, while 834 or
// 768 gives 512.
CGFloat AppConstants::appScreenWidth() {
    return isSplitView() ? splitViewSide() : UIScreen::mainScreen().bounds().size.width;
}

// Starts at 0, 0, so it suits content inside the page; appPageFrame has the same size but is
// placed in the window.
CGRect AppConstants::appScreenBounds() {
    return CGRectMake(0, 0, appScreenWidth(), UIScreen::mainScreen().bounds().size.height);
}

CGRect AppConstants::appPageFrame() {
    const CGRect screen = UIScreen::mainScreen().bounds();
    const CGFloat width = appScreenWidth();
    // Pushes the column to the right edge. A tablet screen 1024 wide gives x = 1024 - 768 = 256,
    // and one 768 wide gives 768 - 512 = 256; on a phone the widths are equal and x is 0.
    return CGRectMake(screen.size.width - width, 0, width, screen.size.height);
}

AppConstants::PopupPlacement AppConstants::popupPlacement(CGRect area) {
    auto window = keyWindow();
    // Without a key window the area stands in for the bounds, so the test below holds and the
    // popup covers just the area.
    const CGRect bounds = window ? window->bounds() : area;
    // A union equals the bounds only when the area adds nothing to them, that is, lies inside. In
    // a window 1024 wide, an area at x = 300 and 768 wide reaches 1068, so the frame becomes the
    // area itself.
    const CGRect frame = CGRectUnion(bounds, area) == bounds ? bounds : area;
    // Subtracting the frame's origin turns window coordinates into the popup's. With the window at
    // 0, 0 an area at x = 256 stays at 256; when the frame is the area, the panel lands at 0, 0.
    return {frame, CGRectOffset(area, -frame.origin.x, -frame.origin.y)};
}

CGFloat AppConstants::appPopUpWidth() {
    return isSplitView() ? splitViewSide() : UIScreen::mainScreen().bounds().size.width;
}

// On a tablet the height comes from the same side as the width, so popups are square, 768 or 512,
// whatever the screen's height.
CGFloat AppConstants::appPopUpHeight() {
    return isSplitView() ? splitViewSide() : UIScreen::mainScreen().bounds().size.height;
}

std::shared_ptr<UIWindow> AppConstants::keyWindow() { return UIApplication::sharedApplication().keyWindow(); }

CGFloat AppConstants::statusBarHeight() {
    CGFloat height = 0;
    // A key window that belongs to no scene also leaves the height at 0.
    if (auto window = keyWindow(); window && window->windowScene())
        height = window->windowScene()->statusBarManager().statusBarFrame().size.height;
    FileLogger::instance().writeToTextFileWithText(stringWithFormat("statusBarHeight: %f", height));
    return height;
}
