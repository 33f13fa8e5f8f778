/*
 * Builds the view trees of four place popups in code and registers each builder under a name. A
 * builder lays its views out from the owner's bounds, connects the buttons to the owner's methods,
 * hands the owner the widgets it works with and returns the root view. The button handlers hold
 * the owner weakly, so a popup is not kept alive by its own buttons. The owner must already be
 * held by a shared_ptr when its builder runs.
 */
#include "trips/places/PlaceNibs.h"

#include "platform/graphics/UIFont.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UISearchBar.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UITextView.h"
#include "shell/loaders/ZVLoaderView.h"
#include "store/AppConstants.h"
#include "trips/maps/ZVMapSmallView.h"
#include "trips/places/AddFavoriteView.h"
#include "trips/places/FavAddressView.h"
#include "trips/places/OriginDestinationView.h"
#include "trips/places/SearchAddressView.h"

namespace {

// Besides the bar's own height this is where a panel's content begins, so the rows below are
// placed relative to it.
constexpr CGFloat kBarHeight = 50;
constexpr CGFloat kMargin = 15;

std::shared_ptr<UIFont> avenir(CGFloat size) { return UIFont::fontWithName("Avenir-Medium", size); }

std::shared_ptr<UIButton> textButton(CGRect frame, const std::string& title) {
    auto button = std::make_shared<UIButton>(frame);
    button->setTitle(title, UIControlStateNormal);
    button->titleLabel()->setFont(avenir(17));
    button->setTitleColor(AppConstants::app_theme_color(), UIControlStateNormal);
    return button;
}

std::shared_ptr<UILabel> label(CGRect frame, const std::string& text, CGFloat size,
                               const std::shared_ptr<UIColor>& color,
                               NSTextAlignment alignment = NSTextAlignment::Left) {
    auto label = std::make_shared<UILabel>(frame);
    label->setText(text);
    label->setFont(avenir(size));
    label->setTextColor(color);
    label->setTextAlignment(alignment);
    return label;
}

// A white panel with a title bar: Cancel on the left, the title, and an
// action on the right; returns the panel and its two buttons.
struct Panel {
    std::shared_ptr<UIView> view;
    std::shared_ptr<UIButton> left, right;
};
// The title takes exactly the space between the buttons: in a panel 345 wide, Cancel covers 5 to
// 85, the title 85 to 260 and the action 260 to 340.
Panel titledPanel(CGRect frame, const std::string& title, const std::string& left, const std::string& right) {
    Panel panel{std::make_shared<UIView>(frame), nullptr, nullptr};
    panel.view->setBackgroundColor(UIColor::whiteColor());
    panel.view->layer()->setCornerRadius(10);
    panel.view->setClipsToBounds(true);
    const CGFloat width = frame.size.width;
    panel.view->addSubview(label(CGRectMake(85, 0, width - 170, kBarHeight), title, 18,
                                 AppConstants::app_navBar_title_color(), NSTextAlignment::Center));
    // With an empty left title there is no left button: panel.left stays null, and no button of
    // the panel answers Escape.
    if (!left.empty()) {
        panel.left = textButton(CGRectMake(5, 0, 80, kBarHeight), left);
        panel.left->setAnswersEscape();
        panel.view->addSubview(panel.left);
    }
    panel.right = textButton(CGRectMake(width - 85, 0, 80, kBarHeight), right);
    panel.view->addSubview(panel.right);
    // One point high at 49, the last point of the 50-point bar, so content starting at 50 does not
    // cover it.
    auto rule = std::make_shared<UIView>(CGRectMake(0, kBarHeight - 1, width, 1));
    rule->setBackgroundColor(AppConstants::app_seperator_color());
    panel.view->addSubview(rule);
    return panel;
}

// Works only once a shared_ptr holds the owner, so a builder cannot be run from the owner's
// constructor.
template <class Owner>
std::weak_ptr<Owner> weakOwner(Owner& owner) {
    return std::static_pointer_cast<Owner>(owner.shared_from_this());
}

// The action runs only while the owner still exists, and the lock keeps it alive until the action
// returns, even if the tap closes the popup. The button argument is null if the sender is not a
// UIButton.
template <class Owner, class Action>
void onTap(const std::shared_ptr<UIButton>& button, std::weak_ptr<Owner> weak, Action action) {
    button->addTarget(UIControlEventTouchUpInside, [weak, action](const std::shared_ptr<UIControl>& sender) {
        if (auto owner = weak.lock()) action(*owner, std::dynamic_pointer_cast<UIButton>(sender));
    });
}

// Fills the whole area of its owner instead of using titledPanel, so it starts below the status
// bar by itself and marks Close as the button that answers Escape.
NibRegistry::Objects buildSearch(SearchAddressView& owner) {
    const CGRect area = owner.bounds();
    const CGFloat top = AppConstants::statusBarHeight() + 10;
    auto root = std::make_shared<UIView>(CGRectMake(0, 0, area.size.width, area.size.height));
    root->setBackgroundColor(AppConstants::app_background_color());
    auto close = textButton(CGRectMake(area.size.width - 80, top, 75, kBarHeight), "Close");
    close->setAnswersEscape();
    root->addSubview(close);
    root->addSubview(label(CGRectMake(kMargin, top, area.size.width - 100, kBarHeight), "Search Address", 18,
                           AppConstants::app_navBar_title_color()));
    auto bar = UISearchBar::create(CGRectMake(0, top + kBarHeight, area.size.width, UISearchBar::kHeight));
    bar->setPlaceholder("Search for an address");
    root->addSubview(bar);
    // Everything below the search bar hangs on this value. With a status bar of 20, top is 30 and
    // the bar starts at 80; if the bar were 56 high, the list would start at 146 and, in an area
    // 800 high, be 639 high to leave 15 below.
    const CGFloat listTop = top + kBarHeight + UISearchBar::kHeight + 10;
    auto table = std::make_shared<UITableView>(
        CGRectMake(kMargin, listTop, area.size.width - 2 * kMargin, area.size.height - listTop - kMargin));
    root->addSubview(table);
    // Lies over the top of the table, being added after it, and starts hidden; the owner receives
    // it to show when needed.
    auto noPlaces = label(CGRectMake(kMargin, listTop + 20, area.size.width - 2 * kMargin, 24), "No places found", 17,
                          AppConstants::app_title_gray_color(), NSTextAlignment::Center);
    noPlaces->setHidden(true);
    root->addSubview(noPlaces);
    // Under the suggestions while the towns are still being read.
    const CGFloat listWidth = table->bounds().size.width;
    // Not added to the tree here, but handed to the owner, which decides when it is shown. It
    // takes the table's width, so the table has to be built first.
    auto loading = std::make_shared<UIView>(CGRectMake(0, 0, listWidth, 44));
    loading->addSubview(label(CGRectMake(0, 10, listWidth, 24), "Loading places\u2026", 15,
                              AppConstants::app_title_gray_color(), NSTextAlignment::Center));
    onTap(close, weakOwner(owner), [](SearchAddressView& view, const auto&) { view.doneButtonTapped(); });
    owner.setSearchBar(bar);
    owner.setNoPlacesLabel(noPlaces);
    owner.setLoadingFooter(loading);
    owner.setTableView_(table);
    owner.setDoneButton(close);
    return {root};
}

NibRegistry::Objects buildFavourites(FavAddressView& owner) {
    const CGRect area = owner.bounds();
    auto root = std::make_shared<UIView>(CGRectMake(0, 0, area.size.width, area.size.height));
    root->setBackgroundColor(AppConstants::app_opaq_dark_color_withAlpha(0.7));
    // At most 440 high, with at least 60 points free above and below: an area 800 high gives 440
    // starting at 180, one 500 high gives 380 starting at 60.
    const CGFloat height = std::min<CGFloat>(440, area.size.height - 120);
    auto panel = titledPanel(CGRectMake(kMargin, (area.size.height - height) / 2, area.size.width - 2 * kMargin, height),
                             "Favorites", "Cancel", "Save");
    // Replaces the white that titledPanel has set; the title bar has no background of its own, so
    // it changes too.
    panel.view->setBackgroundColor(AppConstants::app_background_color());
    root->addSubview(panel.view);
    const CGFloat width = panel.view->bounds().size.width;
    auto table = std::make_shared<UITableView>(CGRectMake(0, kBarHeight, width, height - kBarHeight));
    panel.view->addSubview(table);
    // Shares its place with the table and lies above it. Unlike the notice in the search popup it
    // is not hidden here.
    auto notice = label(CGRectMake(20, kBarHeight + 40, width - 40, 60), "No favorite addresses yet", 17,
                        AppConstants::app_title_gray_color(), NSTextAlignment::Center);
    notice->setNumberOfLines(0);
    panel.view->addSubview(notice);
    auto weak = weakOwner(owner);
    onTap(panel.left, weak, [](FavAddressView& view, const auto&) { view.cancelButtonTapped(); });
    onTap(panel.right, weak, [](FavAddressView& view, const auto&) { view.saveButtonTapped(); });
    // The values are matched by position, and the action button comes before Cancel. Both are of
    // the same type, so swapping them would still compile.
    owner.connect({panel.view, notice, table, panel.right, panel.left});
    return {root};
}

NibRegistry::Objects buildAddFavourite(AddFavoriteView& owner) {
    const CGRect area = owner.bounds();
    auto root = std::make_shared<UIView>(CGRectMake(0, 0, area.size.width, area.size.height));
    constexpr CGFloat kHeight = 220;
    // A third of the free height goes above the panel and two thirds below: in an area 800 high it
    // starts at about 193, where centring would give 290.
    auto panel = titledPanel(CGRectMake(kMargin, (area.size.height - kHeight) / 3, area.size.width - 2 * kMargin, kHeight),
                             "Add Favorite", "Cancel", "Save");
    root->addSubview(panel.view);
    const CGFloat width = panel.view->bounds().size.width;
    panel.view->addSubview(label(CGRectMake(20, kBarHeight + 10, width - 40, 20), "Name", 14,
                                 AppConstants::app_title_gray_color()));
    auto name = std::make_shared<UITextField>(CGRectMake(20, kBarHeight + 32, width - 40, 40));
    name->setPlaceholder("Home, Office, ...");
    name->setFont(avenir(17));
    name->setBorderStyle(UITextBorderStyleRoundedRect);
    panel.view->addSubview(name);
    panel.view->addSubview(label(CGRectMake(20, kBarHeight + 82, width - 40, 20), "Address", 14,
                                 AppConstants::app_title_gray_color()));
    // The address row runs from 152 to 212 inside the panel's 220 points, so more lines or a
    // larger font need a larger kHeight as well. The text starts empty and is left to the owner.
    auto address = label(CGRectMake(20, kBarHeight + 102, width - 40, 60), "", 16,
                         AppConstants::app_textfield_text_color());
    address->setNumberOfLines(2);
    panel.view->addSubview(address);
    auto weak = weakOwner(owner);
    onTap(panel.left, weak, [](AddFavoriteView& view, const auto&) { view.cancelBtnTapped(); });
    onTap(panel.right, weak, [](AddFavoriteView& view, const auto&) { view.saveBtnTapped(); });
    // Matched by position, as in the favourites popup: the action button comes before Cancel.
    owner.connect({panel.view, name, address, panel.right, panel.left});
    return {root};
}

// One address box: its title above a card with the address, the star and the search button.
struct AddressBox {
    std::shared_ptr<UILabel> head;
    std::shared_ptr<UIView> box;
    std::shared_ptr<UITextView> text;
    std::shared_ptr<UIButton> star, search;
};
// Takes 82 points of the panel from `top`: the title, a 4-point gap and the 56-point card. The
// children's positions are relative to the card, not the panel.
AddressBox addressBox(const std::shared_ptr<UIView>& panel, CGFloat top, const std::string& title) {
    const CGFloat width = panel->bounds().size.width - 2 * kMargin;
    AddressBox box;
    box.head = label(CGRectMake(20, top, 200, 22), title, 15, AppConstants::app_tablecell_text_color());
    panel->addSubview(box.head);
    box.box = std::make_shared<UIView>(CGRectMake(kMargin, top + 26, width, 56));
    box.box->setBackgroundColor(UIColor::whiteColor());
    panel->addSubview(box.box);
    // The text ends 5 points before the star. In a panel 345 wide the card is 315 wide: text 10 to
    // 215, star 220 to 260, search 265 to 305.
    box.text = std::make_shared<UITextView>(CGRectMake(10, 3, width - 110, 50));
    box.text->setFont(avenir(16));
    box.text->setTextColor(AppConstants::app_textfield_text_color());
    box.box->addSubview(box.text);
    // Gets no image here, unlike the search button; the star's look is left to the owner.
    box.star = std::make_shared<UIButton>(CGRectMake(width - 95, 8, 40, 40));
    box.search = std::make_shared<UIButton>(CGRectMake(width - 50, 8, 40, 40));
    box.search->setImage(UIImage::imageNamed("searchLocation"), UIControlStateNormal);
    box.search->setImage(UIImage::imageNamed("searchLocation_mo"), UIControlStateHighlighted);
    box.box->addSubview(box.star);
    box.box->addSubview(box.search);
    return box;
}

NibRegistry::Objects buildOriginDestination(OriginDestinationView& owner) {
    const CGRect area = owner.bounds();
    auto root = std::make_shared<UIView>(CGRectMake(0, 0, area.size.width, area.size.height));
    // The map starts 12 points below the second box: that one begins at 150 and ends at 150 + 26 +
    // 56 = 232. Moving or enlarging a box means moving kMapTop too.
    constexpr CGFloat kMapTop = 244, kMapHeight = 230;
    const CGFloat height = kMapTop + kMapHeight + kMargin;
    // Centred, but not higher than 20 points below the status bar. The panel is 244 + 230 + 15 =
    // 489 high: with a status bar of 20, an area 800 high puts it at 155.5, while one 560 high
    // would give 35.5 and so uses 40.
    const CGFloat panelTop = std::max<CGFloat>(AppConstants::statusBarHeight() + 20, (area.size.height - height) / 2);
    auto panel = titledPanel(CGRectMake(kMargin, panelTop, area.size.width - 2 * kMargin, height),
                             "Origin / Destination", "Cancel", "Save");
    panel.view->setBackgroundColor(AppConstants::app_background_color());
    root->addSubview(panel.view);
    auto origin = addressBox(panel.view, 58, OriginDestinationView::kOriginPlaceType);
    auto destination = addressBox(panel.view, 150, "Destination");

    // The small map lays its card 15 points inside its own width: across the
    // panel, that is where the address boxes above it lie.
    const CGFloat panelWidth = panel.view->bounds().size.width;
    auto holder = std::make_shared<UIView>(CGRectMake(0, kMapTop, panelWidth, kMapHeight));
    panel.view->addSubview(holder);
    auto map = ZVMapSmallView::create(CGRectMake(0, 0, panelWidth, kMapHeight));
    holder->addSubview(map);

    // Centred in the panel and added last, so it lies above the boxes and the map.
    auto loader = ZVLoaderView::create(CGRectMake((panel.view->bounds().size.width - 90) / 2, (height - 90) / 2, 90, 90));
    panel.view->addSubview(loader);

    auto weak = weakOwner(owner);
    onTap(panel.left, weak, [](OriginDestinationView& view, const auto&) { view.cancelButtonTapped(); });
    onTap(panel.right, weak, [](OriginDestinationView& view, const auto&) { view.doneButtonTapped(); });
    // The star and search handlers pass the tapped button on, because the owner's methods take it
    // as an argument; Cancel and Save ignore it.
    onTap(origin.star, weak, [](OriginDestinationView& view, const auto& b) { view.originFavButtonTapped(b); });
    onTap(destination.star, weak, [](OriginDestinationView& view, const auto& b) { view.destFavButtonTapped(b); });
    onTap(origin.search, weak, [](OriginDestinationView& view, const auto& b) { view.originLocButtonTapped(b); });
    onTap(destination.search, weak, [](OriginDestinationView& view, const auto& b) { view.destLocButtonTapped(b); });
    // Filled by name, since many members share a type and a mix-up by position would go unnoticed.
    // The members are weak pointers, so the tree under the returned root is what keeps the widgets
    // alive.
    OriginDestinationView::Outlets outlets;
    outlets.popupView = panel.view;
    outlets.originView = origin.box;
    outlets.destView = destination.box;
    outlets.mapContainerView = holder;
    outlets.originFavBtn = origin.star;
    outlets.destFavBtn = destination.star;
    outlets.originLocBtn = origin.search;
    outlets.destLocBtn = destination.search;
    outlets.saveButton = panel.right;
    outlets.cancelButton = panel.left;
    outlets.originTextView = origin.text;
    outlets.destTextView = destination.text;
    outlets.originHeadLabel = origin.head;
    outlets.destHeadLabel = destination.head;
    outlets.mapView = map;
    outlets.loaderView = loader;
    owner.connect(outlets);
    return {root};
}

template <class Owner>
void registerOnce(const char* name, NibRegistry::Objects (*build)(Owner&)) {
    // A name that is already registered keeps its builder, so registerPlaceNibs can be called
    // repeatedly, and a builder registered earlier under one of these names is not replaced.
    if (!NibRegistry::hasNib(name)) NibRegistry::registerNib<Owner>(name, build);
}

}  // namespace

// The template argument ties each name to the owner type its builder expects. A new popup needs a
// builder taking its own view class and one more line here.
void registerPlaceNibs() {
    registerOnce<SearchAddressView>("SearchAddressView", buildSearch);
    registerOnce<FavAddressView>("FavAddressView", buildFavourites);
    registerOnce<AddFavoriteView>("AddFavoriteView", buildAddFavourite);
    registerOnce<OriginDestinationView>("OriginDestinationView", buildOriginDestination);
}
