/*
 * Declares the popup that adds a favourite and the interface through which it reports back. An
 * instance comes from create(), gets its delegate and record through the setters, and then waits
 * for Save or Cancel. The nib's views are held weakly, so their accessors can return null and
 * callers check first.
 */
#pragma once
#include <memory>

#include "platform/ui/UITextFieldDelegate.h"
#include "platform/ui/UIView.h"
#include "trips/places/FavoriteAddresses.h"

class UIButton;
class UILabel;
class UITextField;
class ZVTextFieldUtils;

// Told once the favourite has been stored; the record passed is the one given to
// setFavoriteAddress(), now with its name.
class AddFavoriteViewDelegate {
public:
    virtual ~AddFavoriteViewDelegate() = default;
    virtual void didAddFavoriteAddress(const std::shared_ptr<FavoriteAddressData>& favorite) = 0;
};

// The add-favourite popup: the shown address and a name field; Save stores
// the favourite (an empty name too) and reports it.
class AddFavoriteView : public UIView, public UITextFieldDelegate {
    // Private, so code outside the class cannot name it to call the public constructor; that
    // constructor is public because make_shared needs it.
    struct Token {};

public:
    static std::shared_ptr<AddFavoriteView> create(CGRect frame);
    AddFavoriteView(Token, CGRect frame);

    // The record with the address and coordinates to keep.
    void setFavoriteAddress(const std::shared_ptr<FavoriteAddressData>& favorite);
    void saveBtnTapped();
    void cancelBtnTapped();
    void textFieldDidEndEditing(const std::shared_ptr<UITextField>& textField) override;
    void openWithAnimation();
    void closeView();

    std::shared_ptr<AddFavoriteViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate_(std::weak_ptr<AddFavoriteViewDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<UIView>& bgView() const { return bgView_; }
    std::shared_ptr<UIView> popupView() const { return popupView_.lock(); }
    std::shared_ptr<UITextField> nameTextField() const { return nameTextField_.lock(); }
    std::shared_ptr<UILabel> addressLbl() const { return addressLbl_.lock(); }
    std::shared_ptr<UIButton> saveButton() const { return saveButton_.lock(); }
    std::shared_ptr<UIButton> cancelButton() const { return cancelButton_.lock(); }
    const std::shared_ptr<FavoriteAddressData>& faData() const { return faData_; }

    // Carries the nib's views to connect(), which copies them into the weak members below.
    struct Outlets {
        std::weak_ptr<UIView> popupView;
        std::weak_ptr<UITextField> nameTextField;
        std::weak_ptr<UILabel> addressLbl;
        std::weak_ptr<UIButton> saveButton, cancelButton;
    };
    void connect(const Outlets& outlets);

private:
    void build();

    // Null until setFavoriteAddress() is called; while it is null, Save closes without storing.
    std::shared_ptr<FavoriteAddressData> faData_;
    std::shared_ptr<ZVTextFieldUtils> textFieldUtils_;
    std::shared_ptr<FavoriteAddresses> fa_;
    // Held weakly, so the popup does not keep its opener alive; delegate() returns null once the
    // opener is gone.
    std::weak_ptr<AddFavoriteViewDelegate> delegate_;
    std::shared_ptr<UIView> bgView_;
    std::weak_ptr<UIView> popupView_;
    std::weak_ptr<UITextField> nameTextField_;
    std::weak_ptr<UILabel> addressLbl_;
    std::weak_ptr<UIButton> saveButton_;
    std::weak_ptr<UIButton> cancelButton_;
    // Set once by closeView() and not reset: a closed popup is not opened again.
    bool closing_ = false;
};
