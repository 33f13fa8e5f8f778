/*
 * Shows the stored favourites in a table and lets the user pick or remove one. create() loads the
 * list, builds the views and plays the opening animation; the opener then passes in the record to
 * highlight. The table draws its rows from fa_array_, a tap on a row moves the selection, and a
 * tap on a star removes the favourite from the store and reads the list again. Save reports the
 * selected record to the delegate, and both buttons finish in closeView(), which animates the
 * popup away and then detaches it.
 */
#include "trips/places/FavAddressView.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/SystemLog.h"
#include "platform/graphics/UIFont.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITableViewCell.h"
#include "shell/controls/ZVShadowTableViewCell.h"
#include "store/AppConstants.h"
#include "trips/maps/PlaceContainerView.h"
#include "trips/places/PlaceNibs.h"

namespace {
// The same identifier registers the cell factory and dequeues the cells, so both uses must stay
// equal.
const char* const kCellIdentifier = "kCellIdentififer";
// The tags let a reused cell find its own labels and star again; they must differ from one another
// within a cell.
constexpr long kNameTag = 101;
constexpr long kAddressTag = 102;
constexpr long kStarTag = 103;

// Gives null when the cell has no label under that tag, which is how cellForRowAtIndexPath()
// recognises a cell that is still empty.
std::shared_ptr<UILabel> labelWithTag(const std::shared_ptr<UITableViewCell>& cell, long tag) {
    return std::dynamic_pointer_cast<UILabel>(cell->contentView()->viewWithTag(tag));
}

void spring(std::function<void()> animations, std::function<void(bool)> completion) {
    UIView::animateWithDuration(0.5, 0, 0.8, 0.5, UIViewAnimationOptionCurveEaseInOut, std::move(animations),
                                std::move(completion));
}
}  // namespace

std::shared_ptr<FavAddressView> FavAddressView::create(CGRect frame) {
    auto view = std::make_shared<FavAddressView>(Token{}, frame);
    view->fa_ = std::make_shared<FavoriteAddresses>();
    // The list is read before setupViews(), which decides from it whether the "no favourites"
    // notice is hidden, and the animation comes last because it needs bgView_.
    view->fa_array_ = view->fa_->getAll();
    view->setupViews();
    view->openInAnimation();
    return view;
}

FavAddressView::FavAddressView(Token, CGRect frame) : UIView(frame) {}

void FavAddressView::connect(const Outlets& outlets) {
    popupView_ = outlets.popupView;
    noFavLabel_ = outlets.noFavLabel;
    tableView_ = outlets.tableView;
    saveButton_ = outlets.saveButton;
    cancelButton_ = outlets.cancelButton;
}

void FavAddressView::setupViews() {
    setBackgroundColor(UIColor::clearColor());
    registerPlaceNibs();
    bgView_ = NibRegistry::loadNibNamed("FavAddressView", this).back();
    bgView_->setFrame(CGRectMake(0, 0, frame().size.width, frame().size.height));
    addSubview(bgView_);
    if (auto table = tableView()) {
        table->setBackgroundColor(UIColor::clearColor());
        setCardShadow(*table);
        table->registerClass(
            [](const std::string& id) { return std::make_shared<UITableViewCell>(UITableViewCellStyleValue1, id); },
            kCellIdentifier);
        // The table calls back into this object for its rows and taps, so the shared pointer is
        // cast to each of the two interfaces.
        auto self = std::static_pointer_cast<FavAddressView>(shared_from_this());
        table->setDataSource(std::static_pointer_cast<UITableViewDataSource>(self));
        table->setDelegate(std::static_pointer_cast<UITableViewDelegate>(self));
    }
    if (auto notice = noFavLabel()) notice->setHidden(!fa_array_.empty());
}

void FavAddressView::setFavoriteAddress(const std::shared_ptr<FavoriteAddressData>& favorite) {
    // faData_ is what Save reports and selectedAddress_ is what the rows are compared with, so the
    // two are set together. If no row is tapped, Save reports this very record. Null clears both,
    // and the reload redraws the highlight.
    faData_ = favorite;
    selectedAddress_ = favorite ? favorite->address_ : std::string();
    if (auto table = tableView()) table->reloadData();
}

long FavAddressView::numberOfRowsInSection(const std::shared_ptr<UITableView>&, long) {
    return static_cast<long>(fa_array_.size());
}

CGFloat FavAddressView::heightForRowAtIndexPath(const std::shared_ptr<UITableView>&, const NSIndexPath&) {
    return kRowHeight;
}

std::shared_ptr<UITableViewCell> FavAddressView::cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                                       const NSIndexPath& indexPath) {
    auto cell = tableView->dequeueReusableCellWithIdentifier(kCellIdentifier, indexPath);
    const CGFloat contentWidth = tableView->bounds().size.width;
    cell->contentView()->setFrame(CGRectMake(0, 0, contentWidth, kRowHeight));
    auto name = labelWithTag(cell, kNameTag);
    auto address = labelWithTag(cell, kAddressTag);
    auto star = std::dynamic_pointer_cast<UIButton>(cell->contentView()->viewWithTag(kStarTag));
    if (!name) {
        // In a table 375 points wide the name spans 15 to 325, the address below it 15 to 310, and
        // the star 325 to 375, so neither label runs under the star. All three are added together,
        // so a missing name means that none of them exists yet.
        name = std::make_shared<UILabel>(CGRectMake(15, 0, tableView->bounds().size.width - 65, 25));
        name->setTag(kNameTag);
        name->setTextAlignment(NSTextAlignment::Left);
        name->setFont(UIFont::fontWithName("Avenir-Medium", 17));
        cell->contentView()->addSubview(name);
        address = std::make_shared<UILabel>(CGRectMake(15, 25, contentWidth - 80, 25));
        address->setTag(kAddressTag);
        address->setTextAlignment(NSTextAlignment::Right);
        address->setFont(UIFont::fontWithName("Avenir-Medium", 15));
        cell->contentView()->addSubview(address);
        auto button = std::make_shared<UIButton>(CGRectMake(contentWidth - 50, 0, 50, 50));
        button->setTag(kStarTag);
        button->setImage(UIImage::imageNamed("favAddress"), UIControlStateNormal);
        // The button sits inside this popup's own view tree, so a strong pointer here would make a
        // cycle that keeps the popup alive.
        std::weak_ptr<FavAddressView> weak = std::static_pointer_cast<FavAddressView>(shared_from_this());
        button->addTarget(UIControlEventTouchUpInside, [weak](const std::shared_ptr<UIControl>& sender) {
            if (auto self = weak.lock()) self->deleteBtnTApped(sender);
        });
        cell->contentView()->addSubview(button);
        star = button;
    }
    // at() throws if the row lies outside the list; numberOfRowsInSection() takes its count from
    // the same vector, so the table has to be reloaded whenever the list changes.
    const auto& favorite = fa_array_.at(static_cast<std::size_t>(indexPath.row));
    name->setText(favorite->name_);
    address->setText(favorite->address_);
    // The comparison is by exact address text, not by record, because the opener's record is a
    // different object from the stored one. Both branches set a colour, since a reused cell still
    // has that of its former row.
    const bool highlighted = favorite->address_ == selectedAddress_;
    name->setTextColor(highlighted ? AppConstants::app_theme_color() : AppConstants::app_tablecell_text_color());
    address->setTextColor(highlighted ? AppConstants::app_theme_color() : UIColor::colorWithWhite(2.0 / 3.0, 1));
    ZVShadowTableViewCell::setMinimumShadowForCell(tableView, cell, indexPath);
    return cell;
}

void FavAddressView::didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                             const NSIndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, false);
    // A row that is no longer in the list leaves the selection as it was.
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= fa_array_.size()) return;
    faData_ = fa_array_[static_cast<std::size_t>(indexPath.row)];
    selectedAddress_ = faData_->address_;
    // Redrawing the whole section clears the old highlight and paints the new one in a single
    // step.
    tableView->reloadSections({0}, UITableViewRowAnimationNone);
}

void FavAddressView::deleteBtnTApped(const std::shared_ptr<UIControl>& sender) {
    // The row is where the tapped star lies, so a scrolled list removes the right one.
    long row = -1;
    auto table = tableView();
    if (sender && table) {
        const CGRect star = sender->bounds();
        // The star's centre is converted to the table's coordinates and the table is asked which
        // row lies there. With rows of 50 points starting at 0, the star of row 2 has its centre
        // at y = 125, which is within 100 to 150.
        const CGPoint middle = sender->convertPoint(CGPointMake(CGRectGetMidX(star), CGRectGetMidY(star)), table);
        if (auto indexPath = table->indexPathForRowAtPoint(middle)) row = indexPath->row;
    }
    SystemLog::write(stringWithFormat("Tag %ld", row));
    // row is still -1 if there was no sender, no table or no row at that point; this is logged and
    // nothing is removed.
    if (row < 0 || static_cast<std::size_t>(row) >= fa_array_.size()) {
        SystemLog::write(stringWithFormat("Remove favorite address exception %@",
                                          std::string("no favourite in row ") + std::to_string(row)));
        return;
    }
    fa_->remove(fa_array_[static_cast<std::size_t>(row)]);
    // The list is read again before the table reloads, so that row numbers and fa_array_ agree for
    // the next draw or tap.
    fa_array_ = fa_->getAll();
    if (table) table->reloadData();
}

void FavAddressView::saveButtonTapped() {
    // Without a delegate or a selected record, Save only closes the popup.
    if (auto delegate = this->delegate(); delegate && faData_) delegate->didSelectFavoriteAddress(faData_);
    closeView();
}

void FavAddressView::cancelButtonTapped() { closeView(); }

void FavAddressView::openInAnimation() {
    auto root = bgView_;
    auto panel = popupView();
    // Unlike the add popup, this one scales the whole root view, not just the panel, starting from
    // 0.4 of its size.
    root->setTransform(CGAffineTransformScale(panel ? panel->transform() : CGAffineTransformIdentity, 0.4, 0.4));
    spring([root] { root->setTransform(CGAffineTransformIdentity); }, nullptr);
}

void FavAddressView::closeView() {
    // Touches are turned off at once, because the closing animation is only queued here; a second
    // tap in between could otherwise report or close again.
    setUserInteractionEnabled(false);
    std::weak_ptr<FavAddressView> weak = std::static_pointer_cast<FavAddressView>(shared_from_this());
    // The queued block holds the popup weakly and does nothing if it has gone by then. The
    // animation itself captures the root and panel strongly, so both last until it ends.
    dispatch_async_main([weak] {
        auto self = weak.lock();
        if (!self) return;
        auto root = self->bgView_;
        auto panel = self->popupView();
        spring(
            [root, panel] {
                root->setTransform(
                    CGAffineTransformScale(panel ? panel->transform() : CGAffineTransformIdentity, 0.4, 0.4));
                root->setAlpha(0);
                root->setBackgroundColor(UIColor::clearColor());
            },
            [weak](bool) {
                // Detached only when the animation has finished, or the popup would vanish without
                // it.
                if (auto view = weak.lock()) view->removeFromSuperview();
            });
    });
}
