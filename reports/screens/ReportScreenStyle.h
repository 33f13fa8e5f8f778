#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/UIGeometry.h"

class UIButton;
class UIFont;
class UILabel;
class UITableView;
class UIView;
class UIViewController;

// The looks the report screens share.
struct ReportScreenStyle {
    // "Avenir-Medium" at `size`.
    static std::shared_ptr<UIFont> avenir(CGFloat size);
    // The soft shadow of lists and cards: black, offset (0, 2), radius 3, opacity 0.07.
    static void setSoftShadow(UIView& view);
    // An inset-grouped list on a clear background with the soft shadow and no
    // rows drawn below its last one.
    static std::shared_ptr<UITableView> insetGroupedTable(CGRect frame);
    // A label of the given font size, colour and alignment.
    static std::shared_ptr<UILabel> label(CGRect frame, const std::string& text, CGFloat fontSize);
    // A popup's card: the background colour, clipped, with a faint shadow of
    // `shadowRadius` (offset 0 by 0.25, opacity 0.1); rounded by `cornerRadius`.
    static std::shared_ptr<UIView> popupCard(CGRect frame, CGFloat cornerRadius, CGFloat shadowRadius);
    // A "Back" button of `width` as the screen's left bar item; it pops the screen.
    static void addBackButton(UIViewController& screen, CGFloat width);
    // A bar button of the theme colour titled `title`, `width` by 50, as the
    // screen's right bar item; a tap runs `action`.
    static void addRightTextButton(UIViewController& screen, const std::string& title, CGFloat width,
                                   std::function<void()> action);
    // The navigation bar's height for a screen (the platform's when it has no bar yet).
    static CGFloat navigationBarHeight(const UIViewController& screen);
    // A popup's white title bar: the centred title and a "Done" button at its
    // right, both "Avenir-Medium" 18 in the navigation title colours.
    struct TitleBar {
        std::shared_ptr<UIView> bar;
        std::shared_ptr<UILabel> title;
        std::shared_ptr<UIButton> done;
    };
    static TitleBar popupTitleBar(CGRect frame, CGFloat contentTop, const std::string& title,
                                  const std::string& buttonTitle, CGFloat buttonWidth, CGFloat buttonInset);
};
