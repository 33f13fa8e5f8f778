/*
 * Builds one address block and keeps its text box, star image and place in step. setPlaceData
 * hands it a PlaceData that it shares with the caller, and typing or picking a favourite writes
 * into that same object. Such an edit flags the parent controller as changed when the address is
 * not empty, and a picked or added favourite is also passed to the delegate for the map. Searching
 * is left to placeView_, which gets the block itself as argument. Until setPlaceData has supplied
 * a place, typed text and picked favourites are not stored.
 */
#include "trips/places/ZVAddressView.h"

#include "platform/graphics/UIFont.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextView.h"
#include "platform/ui/UIToolbar.h"
#include "platform/ui/UIWindow.h"
#include "shell/controls/ZVButton.h"
#include "shell/controls/ZVParentViewController.h"
#include "store/AppConstants.h"
#include "store/PlaceData.h"
#include "trips/maps/PlaceContainerView.h"

namespace {
constexpr CGFloat kButtonSide = 40;
}  // namespace

// Works in two steps because build calls shared_from_this, which needs a shared_ptr to own the
// view already; in the constructor it would throw.
std::shared_ptr<ZVAddressView> ZVAddressView::create(CGRect frame, const std::string& title,
                                                     std::weak_ptr<ZVParentViewController> parentVc) {
    auto view = std::make_shared<ZVAddressView>(Token{}, frame);
    view->parentVc_ = std::move(parentVc);
    view->fa_ = std::make_shared<FavoriteAddresses>();
    view->build(title);
    return view;
}

ZVAddressView::ZVAddressView(Token, CGRect frame) : UIView(frame) {}

void ZVAddressView::build(const std::string& title) {
    // The title doubles as the block's type: searchAddressTapped compares it with "Origin", so
    // changing the wording shown also changes where taps go.
    place_type_ = title;
    const CGFloat width = frame().size.width;
    headLbl_ = std::make_shared<UILabel>(CGRectMake(30, 20, 100, 20));
    headLbl_->setText(title);
    headLbl_->setFont(UIFont::fontWithName("Avenir-Medium", 17));
    headLbl_->setTextColor(AppConstants::app_tablecell_text_color());
    addSubview(headLbl_);

    auto card = std::make_shared<PlaceContainerView>(CGRectMake(15, 45, width - 30, 50));
    addSubview(card);
    // For a block 320 wide the card is 290 and the text 290 - 30 - 80 = 180, so it runs from 15 to
    // 195. The star button starts at 210 and the search button at 250.
    const CGFloat cardWidth = card->frame().size.width;
    // The text stops short of the two buttons at the card's right end.
    addressTextView_ = std::make_shared<UITextView>(CGRectMake(15, 0, cardWidth - 30 - 2 * kButtonSide, 50));
    addressTextView_->setFont(UIFont::fontWithName("Avenir-Medium", 16));
    addressTextView_->setTextColor(AppConstants::app_textfield_text_color());
    addressTextView_->setTextAlignment(NSTextAlignment::Left);
    addressTextView_->setReturnKeyType(UIReturnKeyDone);
    addressTextView_->setInputAccessoryView(createTextViewToolbar(addressTextView_));
    auto self = std::static_pointer_cast<ZVAddressView>(shared_from_this());
    addressTextView_->setDelegate(std::static_pointer_cast<UITextViewDelegate>(self));
    card->addSubview(addressTextView_);

    // The handlers hold the view weakly, since the view owns the buttons and the buttons own the
    // handlers; a strong pointer would keep all of them alive for good.
    std::weak_ptr<ZVAddressView> weak = self;
    searchBtn_ = std::make_shared<ZVButton>(CGRectMake(cardWidth - kButtonSide, 5, kButtonSide, kButtonSide));
    searchBtn_->setImage(UIImage::imageNamed("searchLocation"), UIControlStateNormal);
    searchBtn_->setImage(UIImage::imageNamed("searchLocation_mo"), UIControlStateHighlighted);
    searchBtn_->setTextView_(addressTextView_);
    searchBtn_->addTarget(UIControlEventTouchUpInside, [weak](const auto&) {
        if (auto view = weak.lock()) view->searchAddressTapped();
    });
    card->addSubview(searchBtn_);
    favBtn_ = std::make_shared<ZVButton>(CGRectMake(cardWidth - 2 * kButtonSide, 5, kButtonSide, kButtonSide));
    favBtn_->setImage(UIImage::imageNamed("favAddress"), UIControlStateNormal);
    favBtn_->setTextView_(addressTextView_);
    favBtn_->addTarget(UIControlEventTouchUpInside, [weak](const auto&) {
        if (auto view = weak.lock()) view->favBtnTapped();
    });
    card->addSubview(favBtn_);
}

// Stores the pointer, not a copy, so later edits in this block show up for whoever else holds the
// place. Null clears the text. The star comes last because setStar reads the text box.
void ZVAddressView::setPlaceData(const std::shared_ptr<PlaceData>& place) {
    placeData_ = place;
    favBtn_->setPlaceData_(place);
    searchBtn_->setPlaceData_(place);
    addressTextView_->setText(place ? place->address_ : std::string());
    setStar();
}

// Judges by the text on show, not by placeData_, so call it after the box has been filled.
void ZVAddressView::setStar() {
    favBtn_->setImage(UIImage::imageNamed(fa_->isExist(addressTextView_->text()) ? "favAddress" : "unfavAddress"),
                      UIControlStateNormal);
}

void ZVAddressView::markChanged() {
    if (auto controller = parentVc_.lock()) controller->setIsViewDataChanged_(true);
}

// Any title other than "Origin" is treated as the destination. Nothing happens once the search
// delegate is gone.
void ZVAddressView::searchAddressTapped() {
    auto placeView = placeView_.lock();
    if (!placeView) return;
    auto self = std::static_pointer_cast<ZVAddressView>(shared_from_this());
    if (place_type_ == "Origin")
        placeView->didOriginSearchTapped(self);
    else
        placeView->didDestSearchTapped(self);
}

void ZVAddressView::favBtnTapped() {
    // Ends editing first, so that textViewDidEndEditing can store the typed text in the place
    // before a pop-up covers the block.
    addressTextView_->resignFirstResponder();
    // A separate record, so the pop-up does not work on the trip's own place object. Its address
    // is the text on show, and its coordinates are those of the place, if there is one.
    auto record = std::make_shared<FavoriteAddressData>();
    record->address_ = addressTextView_->text();
    if (placeData_) {
        record->latitude_ = placeData_->latitude_;
        record->longitude_ = placeData_->longitude_;
    }
    auto controller = parentVc_.lock();
    // isViewLoaded is asked first because view() on a UIKit-style controller would otherwise load
    // the view just to find its window. The block's own window is the fallback.
    auto window = controller && controller->isViewLoaded() ? controller->view()->window() : this->window();
    if (!window) return;
    const CGRect frame = CGRectMake(0, 0, controller ? controller->view()->frame().size.width : window->bounds().size.width,
                                    window->bounds().size.height);
    auto self = std::static_pointer_cast<ZVAddressView>(shared_from_this());
    // An address already saved, or an empty one, opens the list of favourites; a new address opens
    // the form that adds it.
    if (fa_->isExist(record->address_) || record->address_.empty()) {
        favView_ = FavAddressView::create(frame);
        favView_->setDelegate_(std::static_pointer_cast<FavAddressViewDelegate>(self));
        favView_->setFavoriteAddress(record);
        window->addSubview(favView_);
    } else {
        addFavView_ = AddFavoriteView::create(frame);
        addFavView_->setDelegate_(std::static_pointer_cast<AddFavoriteViewDelegate>(self));
        addFavView_->setFavoriteAddress(record);
        window->addSubview(addFavView_);
    }
}

// Copies the favourite into the shared place field by field instead of swapping the pointer, so
// other holders of the place see the change. The delegate is told last, when address and
// coordinates are both in place.
void ZVAddressView::didSelectFavoriteAddress(const std::shared_ptr<FavoriteAddressData>& favorite) {
    if (!favorite || !placeData_) return;
    placeData_->address_ = favorite->address_;
    placeData_->latitude_ = favorite->latitude_;
    placeData_->longitude_ = favorite->longitude_;
    addressTextView_->setText(favorite->address_);
    setStar();
    if (!placeData_->address_.empty()) markChanged();
    if (auto delegate = delegate_.lock()) delegate->didUpdateMapSmall(placeData_, place_type_);
}

// The place itself is unchanged here; only the star can differ, as the address is now among the
// favourites.
void ZVAddressView::didAddFavoriteAddress(const std::shared_ptr<FavoriteAddressData>&) {
    setStar();
    if (auto delegate = delegate_.lock()) delegate->didUpdateMapSmall(placeData_, place_type_);
}

void ZVAddressView::textViewDidEndEditing(const std::shared_ptr<UITextView>& textView) {
    if (!placeData_ || !textView) return;
    placeData_->address_ = textView->text();  // the coordinates stay
    if (!placeData_->address_.empty()) markChanged();
}

std::shared_ptr<UIToolbar> ZVAddressView::createTextViewToolbar(const std::shared_ptr<UITextView>&) {
    auto toolbar = std::make_shared<UIToolbar>(CGRectMake(0, 0, frame().size.width, 44));
    auto flexible = std::make_shared<UIBarButtonItem>(UIBarButtonSystemItemFlexibleSpace, nullptr);
    // Weak for the same reason as in build: the view owns the text box, which holds this toolbar
    // and, through its button, the handler.
    std::weak_ptr<ZVAddressView> weak = std::static_pointer_cast<ZVAddressView>(shared_from_this());
    auto done = std::make_shared<UIBarButtonItem>("Done", UIBarButtonItemStylePlain, [weak] {
        if (auto view = weak.lock()) view->doneToolbarTapped();
    });
    // The flexible space takes up the free width and pushes the button to the right end.
    toolbar->setItems({flexible, done});
    return toolbar;
}

void ZVAddressView::doneToolbarTapped() { addressTextView_->resignFirstResponder(); }
