/*
 * Builds the controls and messages that the account screens have in common, so that they look
 * alike. The functions keep no state: each control is made afresh and returned for the caller to
 * place and wire up. The two alert functions show their message themselves and run the caller's
 * function when the button is pressed.
 */
#include "account/screens/AccountLook.h"

#include "catalog/screens/CatalogLook.h"
#include "platform/graphics/UIFont.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/TextMeasuring.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UITextField.h"
#include "shell/controls/TemplateImage.h"
#include "shell/popups/UIAlertControllerPrivate.h"
#include "shell/popups/ZVAlertView.h"
#include "store/AppConstants.h"

namespace AccountLook {

void setShadow(CALayer& layer, CGFloat radius, CGSize offset, float opacity) {
    layer.setShadowColor(UIColor::blackColor());
    layer.setShadowRadius(radius);
    layer.setShadowOffset(offset);
    layer.setShadowOpacity(opacity);
}

std::shared_ptr<UITextField> inputField(CGRect frame, const std::string& placeholder) {
    auto field = std::make_shared<UITextField>(frame);
    field->setPlaceholder(placeholder);
    // The built-in border is off because the layer below draws its own rounded one.
    field->setBorderStyle(UITextBorderStyleNone);
    field->setFont(UIFont::fontWithName("Avenir-Medium", 16));
    field->setTextColor(AppConstants::app_textfield_text_color());
    field->setBackgroundColor(UIColor::whiteColor());
    // Half the height makes the ends full half-circles: a 40-point field gets a radius of 20. The
    // radius and the side views are worked out from this frame, so a caller that changes the
    // height later must update them.
    field->layer()->setCornerRadius(frame.size.height / 2);
    field->layer()->setBorderColor(AppConstants::app_textfield_border_color());
    field->layer()->setBorderWidth(1);
    // The empty views keep the text 15 points away from the curved ends. The mode has to be set as
    // well, since a text field doesn't show its side views by default.
    field->setLeftView(std::make_shared<UIView>(CGRectMake(0, 0, 15, frame.size.height)));
    field->setLeftViewMode(UITextFieldViewModeAlways);
    field->setRightView(std::make_shared<UIView>(CGRectMake(0, 0, 15, frame.size.height)));
    field->setRightViewMode(UITextFieldViewModeAlways);
    return field;
}

std::shared_ptr<UIButton> checkBox(CGRect frame, bool selected, const std::shared_ptr<UIColor>& tint) {
    auto box = std::make_shared<UIButton>(frame);
    // Both pictures are set up front, so a caller only flips the selected state to change the
    // mark.
    box->setImage(templateImageWithColor(UIImage::imageNamed("s_checkBox_on.png"), tint), UIControlStateSelected);
    box->setImage(templateImageWithColor(UIImage::imageNamed("s_checkBox_off.png"), tint), UIControlStateNormal);
    box->setSelected(selected);
    return box;
}

void showOkAlert(const std::string& title, const std::string& message, std::function<void()> done) {
    auto alert = ZVAlertView::create();
    alert->alertWithTitle(title, message, "Ok", "", 0, [done = std::move(done)](bool) {
        // The caller may give no function, and calling an empty std::function throws.
        if (done) done();
    });
    alert->show();
}

void showSystemAlert(const std::string& title, const std::string& message, const std::string& button,
                     std::function<void()> done) {
    auto alert = UIAlertController::alertControllerWithTitle(title, message, UIAlertControllerStyleAlert);
    alert->addAction(UIAlertAction::actionWithTitle(button, UIAlertActionStyleCancel,
                                                    [done = std::move(done)](const std::shared_ptr<UIAlertAction>&) {
                                                        if (done) done();
                                                    }));
    UIAlertControllerPrivate::show(alert, true);
}

std::shared_ptr<UIColor> errorColor() { return UIColor::colorWithRed(1, 0, 0, 1); }

std::string termsOfUseURL() { return "https://www.drivlo.app/termsofuse.php"; }

// Returns only the link. The caller draws the lead sentence itself, and must do so in the measured
// font and from leadLeft, or the two won't meet.
std::shared_ptr<UIButton> termsLink(CGFloat leadLeft, CGFloat y, CGFloat height, const std::string& lead,
                                    const std::shared_ptr<UIColor>& color) {
    const std::string title = "Terms of Use";
    auto font = CatalogLook::avenirHeavy(13);
    // The title is centred in the button: a button as wide as it, with a
    // space's room at each side, reads as the sentence's last words.
    constexpr CGFloat kSpace = 4;
    // The lead is measured in medium and the title in heavy, each in the font it is drawn with.
    // With leadLeft 20, a lead 200 wide and a title 80 wide, the button starts at 220 and is 88
    // wide, so its centred title starts at 224, one space after the lead.
    const CGFloat leadWidth = TextMeasuring::sizeOfText(lead, CatalogLook::avenirMedium(13)).width;
    const CGFloat width = TextMeasuring::sizeOfText(title, font).width + 2 * kSpace;
    auto button = std::make_shared<UIButton>(CGRectMake(leadLeft + leadWidth, y, width, height));
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(color, UIControlStateNormal);
    button->titleLabel()->setFont(font);
    return button;
}
}  // namespace AccountLook
