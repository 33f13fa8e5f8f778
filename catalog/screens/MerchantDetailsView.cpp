/*
 * Shows nine fields of a merchant in a KeyValueView and saves them at Done. kRows serves both
 * directions: setMerchantData() builds the form rows from it, and readForm() copies them back by
 * the same index. The view works on its own copy of the merchant. setMerchantData() has to run
 * before Done has an effect, since it creates the form. The delegate is told of a tap on the
 * search button and of a save that went through.
 */
#include "catalog/screens/MerchantDetailsView.h"

#include "catalog/screens/CatalogLook.h"
#include "catalog/services/MerchantCatalogue.h"
#include "platform/foundation/StringFormat.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UITextInputTraits.h"
#include "store/AppConstants.h"

namespace {
struct FormRow {
    const char* key;
    long keyboard;
    std::string MerchantData::*field;
};
// The order matters beyond the display: KeyValueView takes its length limits from the row index,
// so Phone and Mobile must stay third and fourth, and Zip ninth.
const FormRow kRows[] = {
    {"Name", UIKeyboardTypeDefault, &MerchantData::name_},
    {"Email", UIKeyboardTypeEmailAddress, &MerchantData::email_},
    {"Phone", UIKeyboardTypeNumberPad, &MerchantData::phone_},
    {"Mobile", UIKeyboardTypeNumberPad, &MerchantData::mobile_},
    {"Address1", UIKeyboardTypeDefault, &MerchantData::address1_},
    {"Address2", UIKeyboardTypeDefault, &MerchantData::address2_},
    {"City", UIKeyboardTypeDefault, &MerchantData::city_},
    {"State", UIKeyboardTypeDefault, &MerchantData::state_},
    {"Zip", UIKeyboardTypeNumberPad, &MerchantData::zip_},
};
}  // namespace

MerchantDetailsView::MerchantDetailsView(CGRect frame) : CatalogPopup(frame) {}

std::shared_ptr<MerchantDetailsView> MerchantDetailsView::create(CGRect frame) {
    auto view = std::make_shared<MerchantDetailsView>(frame);
    view->build();
    view->open();
    return view;
}

void MerchantDetailsView::build() {
    makeCard(bounds());
    const CGFloat W = bounds().size.width, S = AppConstants::statusBarHeight();
    card()->addSubview(CatalogLook::titleBar(CGRectMake(0, 0, W, S + 50), CGRectMake(0, S, W, 50), "Merchant Details",
                                             CatalogLook::avenirMedium(18)));
    auto weak = weakSelf<MerchantDetailsView>();
    auto button = [&](CGRect frame, const std::string& title, void (MerchantDetailsView::*action)()) {
        auto made = CatalogLook::barButton(frame, title);
        made->addTarget(UIControlEventTouchUpInside, [weak, action](const auto&) {
            if (auto self = weak.lock()) ((*self).*action)();
        });
        card()->addSubview(made);
        return made;
    };
    button(CGRectMake(static_cast<int>(W - 80), S, 80, 50), "Done", &MerchantDetailsView::saveButtonTapped);
    button(CGRectMake(0, S, 80, 50), "Cancel", &MerchantDetailsView::cancelButtonTapped)->setAnswersEscape();
    // With a status bar of 20 points the title bar ends at 70 and this button at 110, which is
    // where setMerchantData() puts the top of the form.
    searchButton_ = button(CGRectMake(W - 60, S + 50, 40, 40), "", &MerchantDetailsView::searchMerchantTapped);
    searchButton_->setImage(UIImage::imageNamed("t_merchants"), UIControlStateNormal);
}

// Overwrites the object that merchantData_() returns instead of replacing it, so the caller's
// record is not the one being edited. A second call keeps the form but redraws its rows, so text
// typed before must be fetched with readForm() first.
void MerchantDetailsView::setMerchantData(const std::shared_ptr<MerchantData>& merchant) {
    *merchantData_m = merchant ? *merchant : MerchantData{};
    KeyValueList rows;
    for (const auto& row : kRows)
        rows.push_back(std::make_shared<KeyValueData>(KeyValueData{row.key, (*merchantData_m).*row.field, row.keyboard}));
    if (!kvView_m) {
        const CGFloat y = AppConstants::statusBarHeight() + 50 + 40;
        kvView_m = KeyValueView::create(CGRectMake(20, y, card()->bounds().size.width - 40, card()->bounds().size.height - y));
        card()->addSubview(kvView_m);
    }
    kvView_m->setKeyValueArray(rows);
}

void MerchantDetailsView::searchMerchantTapped() {
    if (auto listener = delegate_.lock()) listener->didMerchantBtnTapped();
}

void MerchantDetailsView::cancelButtonTapped() { close(); }

void MerchantDetailsView::readForm() {
    if (!kvView_m) return;
    const auto& rows = kvView_m->getKeyValuearray();
    // Rows go back by position; a member without a row in kRows keeps the value that
    // setMerchantData() copied.
    for (std::size_t i = 0; i < rows.size() && i < std::size(kRows); ++i) (*merchantData_m).*kRows[i].field = rows[i]->value_;
}

void MerchantDetailsView::saveButtonTapped() {
    // A Done during the closing animation must not save a second time.
    if (isClosing() || !kvView_m) return;
    readForm();
    // The three refusals return before the delegate is told, so the popup stays open with the
    // typed text. Other outcomes go on to the refresh and the close.
    switch (MerchantCatalogue::save(merchantData_m, isEdit_m)) {
        case MerchantCatalogue::SaveOutcome::EmptyName:
            CatalogLook::showMessage("", "Type in a \u2018Merchant name\u2019 to save");
            return;
        case MerchantCatalogue::SaveOutcome::InvalidEmail:
            CatalogLook::showMessage("", "Enter a valid email id");
            return;
        case MerchantCatalogue::SaveOutcome::DuplicateName:
            CatalogLook::showMessage(
                "", stringWithFormat("A merchant named \u2018%@\u2019 already exists.", merchantData_m->name_));
            return;
        default:
            break;
    }
    if (auto listener = delegate_.lock()) listener->didMerchantRefresh();
    close();
}
