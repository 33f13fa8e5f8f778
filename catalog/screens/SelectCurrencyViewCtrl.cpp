/*
 * Lists the supported currencies and keeps a single code, currencySelected, that decides which row
 * is ticked. Loading the view fills the currency list and that code, and the cells are drawn from
 * those two. A tap changes the code, hands it to the app settings and reloads the table, so the
 * tick moves without a cell being edited in place. The delegate hears nothing at the tap; it is
 * told when the screen disappears.
 */
#include "catalog/screens/SelectCurrencyViewCtrl.h"

#include "catalog/screens/CatalogLook.h"
#include "platform/graphics/UIFont.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableViewCell.h"
#include "store/AppConstants.h"
#include "store/AppSettingManager.h"

namespace {
const char* const kCellIdentifier = "kCellIdentififer";
constexpr CGFloat kRowHeight = 50;

// A missing key gives an empty string, so a record without a name or symbol shows a blank label
// instead of failing.
std::string field(const CurrencyRecord& record, const char* key) {
    auto found = record.find(key);
    return found == record.end() ? std::string() : found->second;
}
}  // namespace

void SelectCurrencyViewCtrl::viewDidLoad() {
    UIViewController::viewDidLoad();
    setEdgesForExtendedLayout(UIRectEdgeNone);
    view()->setBackgroundColor(AppConstants::app_background_color());
    // The bars' heights come off the view's height so that the last rows can scroll clear of them.
    const CGFloat height = view()->bounds().size.height - CatalogLook::navigationBarHeight(*this) -
                           CatalogLook::tabBarHeight(*this) - AppConstants::statusBarHeight();
    auto self = std::static_pointer_cast<SelectCurrencyViewCtrl>(shared_from_this());
    tableView = CatalogLook::settingsList(CGRectMake(0, 0, AppConstants::appScreenWidth(), height), self, self);
    view()->addSubview(tableView);
    // No reload follows, so the list and the selected code must both be filled here, before the
    // table first asks for its rows.
    currencyArr_ = ZVCurrencyList::sharedManager().currencyArr_();
    // The settings read answers a known code, so the current record always exists.
    auto current = ZVCurrencyList::currentCurrencyRecord();
    currencySelected = current ? field(*current, "CurrencyCode") : "";
    CatalogLook::addBackButton(*this);
}

void SelectCurrencyViewCtrl::viewDidDisappear(bool animated) {
    UIViewController::viewDidDisappear(animated);
    if (auto delegate = delegate_.lock()) delegate->didCurrencySelected();
}

long SelectCurrencyViewCtrl::numberOfRowsInSection(const std::shared_ptr<UITableView>&, long) {
    return static_cast<long>(currencyArr_.size());
}

std::shared_ptr<UITableViewCell> SelectCurrencyViewCtrl::cellForRowAtIndexPath(
    const std::shared_ptr<UITableView>& table, const NSIndexPath& indexPath) {
    auto cell = std::make_shared<UITableViewCell>(UITableViewCellStyleDefault, kCellIdentifier);
    cell->setSelectionStyle(UITableViewCellSelectionStyleNone);
    const CurrencyRecord& record = *currencyArr_.at(indexPath.row);
    // The tick follows the code, not the row number, so it stays right whatever the order of the
    // list.
    const bool ticked = field(record, "CurrencyCode") == currencySelected;
    const auto color = ticked ? AppConstants::app_theme_color() : AppConstants::app_tablecell_text_color();
    const CGFloat width = table->bounds().size.width;

    // Centres the 10.5 high tick in the row: (50 - 10.5) / 2 = 19.75 from the top.
    auto tick = CatalogLook::tick(CGRectMake(15, (kRowHeight - 10.5) / 2, 13.5, 10.5));
    tick->setHidden(!ticked);
    cell->contentView()->addSubview(tick);
    cell->contentView()->addSubview(CatalogLook::label(CGRectMake(45, 0, (width - 30) / 2, kRowHeight),
                                                       field(record, "CurrencyName"), CatalogLook::avenirMedium(17),
                                                       color, NSTextAlignment::Left));
    // Right half of the row less a 15 margin. At a width of 375 this is 172.5, so the label runs
    // from 187.5 to 360.
    const CGFloat symbolWidth = width / 2 - 15;
    cell->contentView()->addSubview(CatalogLook::label(CGRectMake(width - 15 - symbolWidth, 0, symbolWidth, kRowHeight),
                                                       field(record, "CurrencySymbol"),
                                                       UIFont::fontWithName("Verdana", 17), color,
                                                       NSTextAlignment::Right));
    return CatalogLook::lastRowShadow(table, cell, indexPath);
}

void SelectCurrencyViewCtrl::didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                                     const NSIndexPath& indexPath) {
    table->deselectRowAtIndexPath(indexPath, true);
    // The code must change before the reload, because the new cells compare themselves with it.
    currencySelected = field(*currencyArr_.at(indexPath.row), "CurrencyCode");
    AppSettingManager::setCurrency(currencySelected);
    table->reloadData();
}
