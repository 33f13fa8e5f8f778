#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/NSIndexPath.h"
#include "platform/ui/NSParagraphStyle.h"
#include "platform/ui/UIGeometry.h"
#include "platform/ui/UIView.h"

class UIButton;
class UIFont;
class UIImageView;
class UILabel;
class UITableView;
class UITableViewDataSource;
class UITableViewDelegate;
class UITableViewCell;
class UIViewController;

// The look the catalogue's popups and screens share.
namespace CatalogLook {

std::shared_ptr<UIFont> avenirMedium(CGFloat size);
std::shared_ptr<UIFont> avenirHeavy(CGFloat size);
std::shared_ptr<UILabel> label(CGRect frame, const std::string& text, const std::shared_ptr<UIFont>& font,
                               const std::shared_ptr<UIColor>& color, NSTextAlignment alignment);
// A title-bar button ("Done", "Cancel"): Avenir-Medium 18 in the highlight colour, shrinking to fit.
std::shared_ptr<UIButton> barButton(CGRect frame, const std::string& title);
// A white title bar of `height` with the title centred in `titleFrame`.
std::shared_ptr<UIView> titleBar(CGRect frame, CGRect titleFrame, const std::string& title,
                                 const std::shared_ptr<UIFont>& font);
// A popup's card: the background colour, corner radius 5, clipped, the light shadow.
void styleCard(UIView& card);
// A list's table: clear, the soft shadow (0 x 2, radius 3, opacity 0.07), an empty footer.
void styleList(UITableView& table);
// A settings list: an inset-grouped table of 50-point rows so styled, with
// `owner` as its data source and delegate.
std::shared_ptr<UITableView> settingsList(CGRect frame, const std::shared_ptr<UITableViewDataSource>& dataSource,
                                          const std::shared_ptr<UITableViewDelegate>& delegate);
// The screen's navigation bar and tab bar heights (44 and 49 outside a stack or tab bar).
CGFloat navigationBarHeight(const UIViewController& screen);
CGFloat tabBarHeight(const UIViewController& screen);
// The 150 x 120 "addIcon" button with its caption at (5, 90, 140, 20) or `captionFrame`.
std::shared_ptr<UIButton> addButton(CGRect frame, const std::string& caption);
std::shared_ptr<UIButton> addButton(CGRect frame, const std::string& caption, CGRect captionFrame);
// The two-line empty-list hint in the placeholder colour, starting transparent.
std::shared_ptr<UILabel> emptyHint(CGRect frame, const std::string& text);
// Fades the hint in (shown) or out and then hides it (spring 0.5 s).
void showHint(const std::shared_ptr<UIView>& hint, bool show);
// The 13.5 x 10.5 "tickIcon".
std::shared_ptr<UIImageView> tick(CGRect frame);
// The "rightArrow" accessory 15 points from the cell's right edge, centred in 50.
void addRightArrow(UITableViewCell& cell, CGFloat cellWidth);
// The light card shadow of the last row of the section.
std::shared_ptr<UITableViewCell> lastRowShadow(const std::shared_ptr<UITableView>& table,
                                               const std::shared_ptr<UITableViewCell>& cell,
                                               const NSIndexPath& indexPath);
// A message with one "Ok" in a window of its own.
void showMessage(const std::string& title, const std::string& message);
// The bar over the keyboard: a flexible space and one plain item.
std::shared_ptr<UIView> keyboardBar(const std::string& title, std::function<void()> action);
// A ZVBackButton titled "Back" as the screen's left bar item; it pops the screen.
void addBackButton(UIViewController& screen);

}  // namespace CatalogLook
