/*
 * Shows a popup that names an address and stores it as a favourite. create() makes the object and
 * build() loads the nib, styles the panel, wires the name field and starts the opening animation.
 * The opener then passes in a delegate and a record through the setters. Save writes the typed
 * name into that record, stores it, tells the delegate and closes; Cancel only closes. Both
 * buttons end in closeView(), where closing_ lets the closing animation start once.
 */
#include "trips/places/AddFavoriteView.h"

#include "platform/ui/NibRegistry.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIToolbar.h"
#include "shell/controls/ZVTextFieldUtils.h"
#include "shell/popups/PopupAnimator.h"
#include "trips/places/PlaceNibs.h"

std::shared_ptr<AddFavoriteView> AddFavoriteView::create(CGRect frame) {
    auto view = std::make_shared<AddFavoriteView>(Token{}, frame);
    // build() needs shared_from_this(), which works only once a shared_ptr owns the object, so it
    // cannot run in the constructor.
    view->build();
    return view;
}

AddFavoriteView::AddFavoriteView(Token, CGRect frame) : UIView(frame) {}

void AddFavoriteView::connect(const Outlets& outlets) {
    popupView_ = outlets.popupView;
    nameTextField_ = outlets.nameTextField;
    addressLbl_ = outlets.addressLbl;
    saveButton_ = outlets.saveButton;
    cancelButton_ = outlets.cancelButton;
}

void AddFavoriteView::build() {
    setClipsToBounds(true);
    registerPlaceNibs();
    // The outlets are read only after this load. back() needs the nib to yield at least one view.
    bgView_ = NibRegistry::loadNibNamed("AddFavoriteView", this).back();
    bgView_->setFrame(CGRectMake(0, 0, frame().size.width, frame().size.height));
    addSubview(bgView_);
    if (auto panel = popupView()) {
        panel->layer()->setShadowColor(UIColor::blackColor());
        panel->layer()->setShadowOffset(CGSizeMake(0, 0.25));
        panel->layer()->setShadowRadius(0.25);
        panel->layer()->setShadowOpacity(0.1F);
    }
    fa_ = std::make_shared<FavoriteAddresses>();
    textFieldUtils_ = std::make_shared<ZVTextFieldUtils>();
    if (auto field = nameTextField()) {
        field->setInputAccessoryView(textFieldUtils_->createTextFieldToolbar(field));
        // shared_from_this() gives a base pointer, so it is cast down to this class first and then
        // to the delegate interface.
        field->setDelegate(std::static_pointer_cast<UITextFieldDelegate>(
            std::static_pointer_cast<AddFavoriteView>(shared_from_this())));
    }
    openWithAnimation();
}

void AddFavoriteView::setFavoriteAddress(const std::shared_ptr<FavoriteAddressData>& favorite) {
    faData_ = favorite;
    if (auto label = addressLbl()) label->setText(favorite ? favorite->address_ : std::string());
}

void AddFavoriteView::saveBtnTapped() {
    // A second tap while closing stores nothing twice.
    if (closing_ || !faData_) return closeView();
    auto field = nameTextField();
    // Editing ends before the text is read, and the name is set before add() so that the stored
    // favourite carries it. The record is shared with whoever passed it in, who sees the new name
    // too.
    if (field) field->resignFirstResponder();
    faData_->name_ = field ? field->text() : std::string();
    fa_->add(faData_);
    // The delegate hears of the favourite after it is stored, so it can look the address up at
    // once.
    if (auto delegate = this->delegate()) delegate->didAddFavoriteAddress(faData_);
    closeView();
}

void AddFavoriteView::cancelBtnTapped() { closeView(); }

void AddFavoriteView::textFieldDidEndEditing(const std::shared_ptr<UITextField>& textField) {
    if (auto field = nameTextField(); field && textField) field->setText(textField->text());
}

void AddFavoriteView::openWithAnimation() {
    auto panel = popupView();
    auto backdrop = bgView_;
    if (panel) {
        // With an identity transform, a panel 300 points wide starts 120 wide and transparent,
        // then springs to full size.
        panel->setTransform(CGAffineTransformScale(panel->transform(), 0.4, 0.4));
        panel->setAlpha(0);
    }
    setBackgroundColor(UIColor::clearColor());
    backdrop->setBackgroundColor(UIColor::clearColor());
    UIView::animateWithDuration(0.5, 0, 0.8, 0.5, UIViewAnimationOptionCurveEaseInOut,
                                [backdrop, panel] {
                                    backdrop->setBackgroundColor(PopupAnimator::darkBackdropColor());
                                    if (panel) {
                                        panel->setTransform(CGAffineTransformIdentity);
                                        panel->setAlpha(1);
                                    }
                                },
                                nullptr);
}

void AddFavoriteView::closeView() {
    if (closing_) return;
    closing_ = true;
    PopupAnimator::closeStandard(shared_from_this(), bgView_, popupView());
}
