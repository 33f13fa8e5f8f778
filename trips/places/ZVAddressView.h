/*
 * Declares an address block and the two interfaces through which it reports outwards.
 * ZVAddressViewDelegate hears that a favourite was picked or added, and SearchDelegate hears that
 * a search was asked for. The block is itself the delegate of its text box and of the two
 * favourite pop-ups, so their events come back to it as the overrides below. It holds its
 * delegates and parent controller weakly, and shares its PlaceData with whoever set it.
 */
#pragma once
#include <memory>
#include <string>

#include "platform/ui/UITextViewDelegate.h"
#include "platform/ui/UIView.h"
#include "trips/places/AddFavoriteView.h"
#include "trips/places/FavAddressView.h"

class UILabel;
class UITextView;
class UIToolbar;
class ZVButton;
class ZVParentViewController;
class ZVAddressView;
struct PlaceData;

class ZVAddressViewDelegate {
public:
    virtual ~ZVAddressViewDelegate() = default;
    // `type` is the title of the reporting block, which tells the receiver the end of the trip
    // concerned. `place` may be null if the block was never given one.
    virtual void didUpdateMapSmall(const std::shared_ptr<PlaceData>& place, const std::string& type) = 0;
};

// Opening the address search for one block of the origin and destination screen.
class SearchDelegate {
public:
    virtual ~SearchDelegate() = default;
    virtual void didOriginSearchTapped(const std::shared_ptr<ZVAddressView>& addressView) = 0;
    virtual void didDestSearchTapped(const std::shared_ptr<ZVAddressView>& addressView) = 0;
};

// One block of the origin and destination screen: its title, the place's
// address in an editable box, a favourite star and a search button.
class ZVAddressView : public UIView,
                      public UITextViewDelegate,
                      public FavAddressViewDelegate,
                      public AddFavoriteViewDelegate {
    // std::make_shared needs a public constructor; this private type keeps outside code from
    // naming its first argument, which leads callers to create() and thus to build().
    struct Token {};

public:
    static std::shared_ptr<ZVAddressView> create(CGRect frame, const std::string& title,
                                                 std::weak_ptr<ZVParentViewController> parentVc);
    ZVAddressView(Token, CGRect frame);

    void setPlaceData(const std::shared_ptr<PlaceData>& place);
    void searchAddressTapped();
    void favBtnTapped();
    void didSelectFavoriteAddress(const std::shared_ptr<FavoriteAddressData>& favorite) override;
    void didAddFavoriteAddress(const std::shared_ptr<FavoriteAddressData>& favorite) override;
    void textViewDidEndEditing(const std::shared_ptr<UITextView>& textView) override;
    std::shared_ptr<UIToolbar> createTextViewToolbar(const std::shared_ptr<UITextView>& textView);
    void doneToolbarTapped();

    // Both setters take weak pointers, as the delegate may be the view that owns this block and a
    // strong one would form a cycle.
    void setDelegate_(std::weak_ptr<ZVAddressViewDelegate> delegate) { delegate_ = std::move(delegate); }
    void setPlaceView_(std::weak_ptr<SearchDelegate> placeView) { placeView_ = std::move(placeView); }
    const std::shared_ptr<PlaceData>& placeData() const { return placeData_; }
    const std::string& placeType() const { return place_type_; }
    const std::shared_ptr<UITextView>& addressTextView() const { return addressTextView_; }
    const std::shared_ptr<ZVButton>& favBtn() const { return favBtn_; }
    const std::shared_ptr<ZVButton>& searchBtn() const { return searchBtn_; }
    const std::shared_ptr<UILabel>& headLbl() const { return headLbl_; }
    const std::shared_ptr<AddFavoriteView>& addFavView() const { return addFavView_; }
    const std::shared_ptr<FavAddressView>& favView() const { return favView_; }

private:
    void build(const std::string& title);
    void setStar();
    void markChanged();

    std::shared_ptr<UITextView> selectedTextView_;
    // Shared with the caller of setPlaceData; edits are written into this object. Null until then.
    std::shared_ptr<PlaceData> placeData_;
    std::weak_ptr<SearchDelegate> placeView_;
    // Null until favBtnTapped first opens this pop-up. Each opening makes a new one, and the
    // latest stays referenced here. The same holds for favView_.
    std::shared_ptr<AddFavoriteView> addFavView_;
    // Made in create before build runs; setStar and favBtnTapped use it without a null check.
    std::shared_ptr<FavoriteAddresses> fa_;
    std::shared_ptr<ZVButton> favBtn_;
    std::shared_ptr<ZVButton> searchBtn_;
    // The title given to create, fixed from then on.
    std::string place_type_;
    std::shared_ptr<UITextView> addressTextView_;
    std::weak_ptr<ZVParentViewController> parentVc_;
    std::weak_ptr<ZVAddressViewDelegate> delegate_;
    std::shared_ptr<UILabel> headLbl_;
    std::shared_ptr<FavAddressView> favView_;
};
