/*
 * Declares the popup that lists the favourites and the interface that receives the chosen one. The
 * class is its own table's data source and delegate, so the table overrides read and change the
 * same list and selection as the button handlers. An instance comes from create(), then receives
 * its delegate and the record to highlight.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UITableViewDataSource.h"
#include "platform/ui/UITableViewDelegate.h"
#include "platform/ui/UIView.h"
#include "trips/places/FavoriteAddresses.h"

class UIButton;
class UIControl;
class UILabel;
class UITableView;

// Called from Save only. The record is either the one the opener passed in or, after a tap on a
// row, the stored favourite itself.
class FavAddressViewDelegate {
public:
    virtual ~FavAddressViewDelegate() = default;
    virtual void didSelectFavoriteAddress(const std::shared_ptr<FavoriteAddressData>& favorite) = 0;
};

// The favourites list popup: the favourites by name, the shown address's row
// highlighted; a tap on a row moves the highlight, its star removes that
// favourite, Save reports the highlighted one.
class FavAddressView : public UIView, public UITableViewDataSource, public UITableViewDelegate {
    // Private, so that outside code has to go through create(), which also loads the list and
    // builds the views.
    struct Token {};

public:
    // Used both as the table's row height and as the height of each cell's content; the labels and
    // the star are laid out for 50 points.
    static constexpr CGFloat kRowHeight = 50;

    static std::shared_ptr<FavAddressView> create(CGRect frame);
    FavAddressView(Token, CGRect frame);

    void setupViews();
    // The record built by the opener from the shown address and the place's coordinates.
    void setFavoriteAddress(const std::shared_ptr<FavoriteAddressData>& favorite);
    // The sender has to be the star itself, since its place in the table tells which favourite to
    // remove.
    void deleteBtnTApped(const std::shared_ptr<UIControl>& sender);
    void saveButtonTapped();
    void cancelButtonTapped();
    void openInAnimation();
    void closeView();

    long numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                           const NSIndexPath& indexPath) override;
    CGFloat heightForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                    const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, const NSIndexPath& indexPath) override;

    std::shared_ptr<FavAddressViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate_(std::weak_ptr<FavAddressViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<UITableView> tableView() const { return tableView_.lock(); }
    void setTableView_(std::weak_ptr<UITableView> tableView) { tableView_ = std::move(tableView); }

    const std::vector<std::shared_ptr<FavoriteAddressData>>& favorites() const { return fa_array_; }
    const std::string& selectedAddress() const { return selectedAddress_; }
    const std::shared_ptr<FavoriteAddressData>& faData() const { return faData_; }
    const std::shared_ptr<UIView>& bgView() const { return bgView_; }
    std::shared_ptr<UIView> popupView() const { return popupView_.lock(); }
    std::shared_ptr<UILabel> noFavLabel() const { return noFavLabel_.lock(); }
    std::shared_ptr<UIButton> saveButton() const { return saveButton_.lock(); }
    std::shared_ptr<UIButton> cancelButton() const { return cancelButton_.lock(); }

    // Carries the nib's views to connect(). They are weak, so each accessor above can return null.
    struct Outlets {
        std::weak_ptr<UIView> popupView;
        std::weak_ptr<UILabel> noFavLabel;
        std::weak_ptr<UITableView> tableView;
        std::weak_ptr<UIButton> saveButton, cancelButton;
    };
    void connect(const Outlets& outlets);

private:
    std::shared_ptr<UIView> bgView_;
    std::weak_ptr<UIView> popupView_;
    std::weak_ptr<UILabel> noFavLabel_;
    // The rows in the order getAll() gives them; a row number is an index into this vector. It is
    // filled in create() and again after each removal.
    std::vector<std::shared_ptr<FavoriteAddressData>> fa_array_;
    std::shared_ptr<FavoriteAddresses> fa_;
    // The address text whose rows are highlighted; it goes with faData_ and is changed wherever
    // faData_ is.
    std::string selectedAddress_;
    // What Save reports; null until the opener sets it or a row is tapped.
    std::shared_ptr<FavoriteAddressData> faData_;
    std::weak_ptr<FavAddressViewDelegate> delegate_;
    std::weak_ptr<UITableView> tableView_;
    std::weak_ptr<UIButton> saveButton_;
    std::weak_ptr<UIButton> cancelButton_;
};
