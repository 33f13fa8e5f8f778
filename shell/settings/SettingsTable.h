#pragma once
#include <memory>
#include <string>

class UIImageView;
class UIView;
class UITableView;
class UITableViewCell;
class UITableViewDataSource;
class UITableViewDelegate;
class UIViewController;
struct NSIndexPath;

// The look every settings screen shares: an inset grouped table of 50-point
// rows on the background colour, with a light shadow and icon rows.
namespace SettingsTable {
inline const char* const kCellIdentifier = "kCellIdentififer";
// Rows that show a detail text beside the title.
inline const char* const kDetailCellIdentifier = "kCellIdentififerDetail";
inline constexpr double kRowHeight = 50;

// The screen's table, as wide as the screen and as high as the view less the
// bars; `screen` is its data source and delegate.
std::shared_ptr<UITableView> install(UIViewController& screen);
// A row: title in Avenir-Medium 17, the icon at x `iconX` (a template in the
// theme colour when `templated`), the arrow as accessory; `withDetail` rows
// have a detail text on the right.
std::shared_ptr<UITableViewCell> row(const std::shared_ptr<UITableView>& table, const NSIndexPath& indexPath,
                                     const std::string& title, const std::string& icon, bool templated,
                                     double iconX = 15, bool withDetail = false);
// A section footer that wraps its text, and the height it needs in `table`.
std::shared_ptr<UIView> footer(const std::shared_ptr<UITableView>& table, const std::string& text);
double footerHeight(const std::shared_ptr<UITableView>& table, const std::string& text);
// The "rightArrow" accessory.
std::shared_ptr<UIImageView> arrow();
}  // namespace SettingsTable
