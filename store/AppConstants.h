#pragma once
#include <memory>
#include <string>

#include "platform/ui/UIColor.h"
#include "platform/ui/UIGeometry.h"
#include "platform/ui/UIWindow.h"

// The application's look and a few screen facts in one place. Every colour
// operation makes a new colour on each call.
class AppConstants {
public:
    using Color = std::shared_ptr<UIColor>;

    static Color app_theme_color();
    static Color app_theme_color_dark();
    static Color app_theme_color_light();
    static Color app_secondary_color();
    static Color app_navBar_title_color();
    static Color app_navBar_title_color_highlight();
    static Color app_tabbar_color();
    static Color amount_label_color();
    static Color app_background_color();
    static Color app_leftViewBG_color();
    // The dark backdrop behind popups, at the given opacity (0...1).
    static Color app_opaq_dark_color_withAlpha(double alpha);
    static Color app_popup_close_bg_color();
    static Color app_loader_bg_color();
    static Color app_loader_color();
    static Color app_blue_segment_color();
    static Color app_map_route_color();
    static Color pie_bg_color();
    static Color pie_blue_color();
    static Color pie_green_color();
    static Color pie_yellow_color();
    static Color pie_orange_color();
    static Color pie_label_color();
    static Color app_tablecell_cell_highlight_color();
    static Color app_seperator_color();
    static Color app_table_seperator_color();
    static Color app_tablecell_text_color();
    static Color app_tablecell_detail_text_color();
    static Color app_tablecell_note_text_color();
    static Color app_tablecell_highlighted_text_color();
    static Color app_textfield_border_color();
    static Color app_textfield_border_color_yellow();
    static Color app_textfield_text_color();
    static Color app_placeholder_color();
    static Color app_title_gray_color();
    static Color whiteColor();
    // Darker than the platform's own light grey.
    static Color lightGrayColor();
    static Color blue_border_color();
    static Color blue_selection_color();
    static Color purple_border_color();
    static Color purple_selection_color();
    static Color purple_text_color();
    static Color orange_text_color();
    static Color blue_text_color();
    static Color origin_color();
    static Color dest_color();
    static Color greenColor();
    static Color sign_in_button_color();

    // "DrivloReport.pdf" / "DrivloReport.csv" directly in Documents.
    static std::string getPDFFileName();
    static std::string getCSVFileName();

    // The split layout with a side menu is chosen on a tablet, never on a phone.
    // There a page takes the column beside the menu: 768 on a screen at least
    // 1024 wide, else 512. On a phone the page is the whole screen.
    static bool isSplitView();
    // The page's width: what a page lays its content out to.
    static CGFloat appScreenWidth();
    // The screen's height at the page's width: where a page that fills the screen is laid out.
    static CGRect appScreenBounds();
    // The page column in the window's coordinates, at the screen's right edge
    // (the whole screen on a phone). What a page lays over the window puts its
    // panel here; a screen laid over the whole window lays out across all of it.
    static CGRect appPageFrame();
    // Where a popup made for `area` of the window (the page column for what a
    // page opens, the window for what a full-window screen opens) lies: over
    // the key window's bounds when the area lies in them, so that its backdrop
    // dims all of the window and nothing under it takes a touch (over the area
    // itself without a key window); and the area in the popup's coordinates,
    // where its panel goes.
    struct PopupPlacement {
        CGRect frame;
        CGRect area;
    };
    static PopupPlacement popupPlacement(CGRect area);
    static CGFloat appPopUpWidth();
    static CGFloat appPopUpHeight();

    // The window popups join; nullptr while no window is key.
    static std::shared_ptr<UIWindow> keyWindow();
    // Height of the key window's status bar (0 with no key window); logged on every call.
    static CGFloat statusBarHeight();
};
