/*
 * Shows the signed-in account as a four-section table and carries changes out to the local
 * settings, the cloud profile and the mailing list. The table callbacks build each cell from the
 * stored values, so a change becomes visible only through a reload. A new name is stored only
 * after a cloud read has answered, while the subscription switch is stored at once and sent out
 * after such a read. Callbacks that come back to the screen hold it weakly and stop if it has
 * gone. The loader and the dimming view live on the window and are created on each appearance.
 * Sign-out and removal both end in returnToSignIn.
 */
#include "account/screens/ProfileViewCtrl.h"

#include "account/profile/UserAuthSettings.h"
#include "account/profile/UserProfileData.h"
#include "account/screens/AccountLook.h"
#include "account/screens/ChangePasswordView.h"
#include "account/services/CloudTexts.h"
#include "account/services/MailChimp.h"
#include "account/services/SignInFormRules.h"
#include "account/services/SignInManager.h"
#include "account/services/ZVFIRAuthentication.h"
#include "account/services/ZVFIRUserProfileCallbacks.h"
#include "account/services/ZVFIRUserProfileTable.h"
#include "catalog/screens/CatalogLook.h"
#include "platform/cloud/GIDSignIn.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/SystemLog.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UISwitch.h"
#include "platform/ui/UITableViewCell.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIToolbar.h"
#include "platform/ui/UIWindow.h"
#include "shell/controls/TemplateImage.h"
#include "shell/controls/ZVBackButton.h"
#include "shell/controls/ZVStringUtils.h"
#include "shell/loaders/ZVLoaderView.h"
#include "shell/popups/UIButtonAnimate.h"
#include "shell/popups/ZVAlertView.h"
#include "store/AppCentral.h"
#include "store/AppConstants.h"
#include "store/AppSettingManager.h"

namespace {
// Cells are built anew in makeCell and never looked up by this identifier, so no state carries
// over from an earlier cell.
const char* const kCellIdentififer = "kCellIdentififer";

std::shared_ptr<UIWindow> keyWindow() { return UIApplication::sharedApplication().keyWindow(); }

// What became of the request: the hosted service's operators carry it out
// within days; the embedded services already have. The trips are the device's, not the account's.
std::string removalMessage(bool removed) {
    if (!removed)
        return "Request for removing your account has been received. All your account details will be "
               "permanently removed within 7 days from now.";
    return "Your account has been removed. All your account details have been permanently removed. "
           "The trips on this device stay on it.";
}

// The icon is centred in a 50-point row: (50 - 20) / 2 = 15 from the top. It ends at x = 35, clear
// of the titles, which start at 60.
std::shared_ptr<UIImageView> templateIcon(const std::string& name) {
    auto view = std::make_shared<UIImageView>(
        templateImageWithColor(UIImage::imageNamed(name), AppConstants::app_theme_color()));
    view->setFrame(CGRectMake(15, 15, 20, 20));
    return view;
}
}  // namespace

// Finds the field by its type among the subviews of row 0 in section 0, so that row must hold no
// other text field ahead of it. The result is null before the table exists or when the table has
// no cell for the row. Ask again after a reload instead of keeping the pointer, because makeCell
// creates a new field each time.
std::shared_ptr<UITextField> ProfileViewCtrl::nameField() const {
    auto cell = tableView ? tableView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)) : nullptr;
    if (!cell) return nullptr;
    for (const auto& view : cell->contentView()->subviews())
        if (auto field = std::dynamic_pointer_cast<UITextField>(view)) return field;
    return nullptr;
}

// Needs the screen to be owned by a shared_ptr already, so it must not be called from a
// constructor. Handlers take this weak pointer so that controls belonging to the screen do not
// keep it alive.
std::weak_ptr<ProfileViewCtrl> ProfileViewCtrl::weakSelf() {
    return std::static_pointer_cast<ProfileViewCtrl>(shared_from_this());
}

void ProfileViewCtrl::viewDidLoad() {
    UIViewController::viewDidLoad();
    auth_ = std::make_shared<ZVFIRAuthentication>();
    view()->setBackgroundColor(AppConstants::app_background_color());
    navigationItem()->setTitle("Profile");
    auto back = std::make_shared<ZVBackButton>(CGRectMake(0, 0, 80, CatalogLook::navigationBarHeight(*this)), "Back");
    auto weak = weakSelf();
    // The button sits in this screen's own navigation item, so a strong capture here would make
    // the screen and its button own each other.
    back->addTarget(UIControlEventTouchUpInside, [weak](const std::shared_ptr<UIControl>&) {
        if (auto screen = weak.lock()) screen->backBtnTapped();
    });
    navigationItem()->setLeftBarButtonItem(std::make_shared<UIBarButtonItem>(back));

    // With no extended edges the content starts below the navigation bar, which is why the bars
    // are taken off the height next. If the view were 812 high and the bars 44, 49 and 44, the
    // table would get 675.
    setEdgesForExtendedLayout(UIRectEdgeNone);
    const CGFloat height = view()->bounds().size.height - CatalogLook::navigationBarHeight(*this) -
                           CatalogLook::tabBarHeight(*this) - AppConstants::statusBarHeight();
    auto self = std::static_pointer_cast<ProfileViewCtrl>(shared_from_this());
    // Presented over the whole window: as wide as its view.
    tableView = CatalogLook::settingsList(CGRectMake(0, 0, view()->bounds().size.width, height), self, self);
    tableView->setSectionHeaderHeight(10);
    tableView->setShowsVerticalScrollIndicator(false);
    tableView->setContentInset(UIEdgeInsetsZero);
    view()->addSubview(tableView);
}

// Reloads on each appearance, not just the first, so that a name, address or subscription setting
// changed in the meantime is read again.
void ProfileViewCtrl::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    tableView->reloadData();
}

// The window is known only once the view is on screen, so the overlays are made here and not in
// viewDidLoad. Placed on the window, they also cover the navigation bar. The dimming view goes in
// first so that the loader lies above it.
void ProfileViewCtrl::viewDidAppear(bool animated) {
    UIViewController::viewDidAppear(animated);
    auto window = view()->window();
    if (!window) return;
    const CGRect screen = UIScreen::mainScreen().bounds();
    darkView_ = std::make_shared<UIView>(screen);
    darkView_->setBackgroundColor(UIColor::clearColor());
    darkView_->setHidden(true);
    window->addSubview(darkView_);
    // Centres the 90-point loader: on a screen 390 wide its x is (390 - 90) / 2 = 150.
    loaderView_ = ZVLoaderView::create(CGRectMake((screen.size.width - 90) / 2, (screen.size.height - 90) / 2, 90, 90));
    loaderView_->stopLoader();
    window->addSubview(loaderView_);
}

// The window outlives this screen, so the overlays have to be taken off by hand or they would pile
// up with each appearance. The pointers stay set, so a late call to stop the loader still has an
// object to act on.
void ProfileViewCtrl::viewDidDisappear(bool animated) {
    UIViewController::viewDidDisappear(animated);
    if (darkView_) darkView_->removeFromSuperview();
    if (loaderView_) loaderView_->removeFromSuperview();
}

void ProfileViewCtrl::backBtnTapped() { dismissViewControllerAnimated(true, nullptr); }

// ---- table

long ProfileViewCtrl::numberOfSectionsInTableView(const std::shared_ptr<UITableView>&) { return 4; }

// The 3 must agree with the icon and title arrays in makeCell, which are indexed by row without a
// range check.
long ProfileViewCtrl::numberOfRowsInSection(const std::shared_ptr<UITableView>&, long section) {
    return section == 0 ? 3 : 1;
}

CGFloat ProfileViewCtrl::heightForRowAtIndexPath(const std::shared_ptr<UITableView>&, const NSIndexPath&) {
    return 50;
}

// The large header above section 2 sets "Sign out" apart: with the 30-point footer of section 1
// the gap is 130. The value 0.001 is practically nothing yet not zero, which grouped UIKit tables
// replace with their default height.
CGFloat ProfileViewCtrl::heightForHeaderInSection(const std::shared_ptr<UITableView>&, long section) {
    switch (section) {
    case 0: return 20;
    case 1: return 5;
    case 2: return 100;
    case 3: return 0.001;
    default: return 5;
    }
}

CGFloat ProfileViewCtrl::heightForFooterInSection(const std::shared_ptr<UITableView>&, long section) {
    return section == 3 ? 0.001 : 30;
}

// An empty string means no footer text; viewForFooterInSection relies on this to decide whether to
// build a view.
std::string ProfileViewCtrl::titleForFooterInSection(const std::shared_ptr<UITableView>&, long section) {
    return section == 1 ? "Occasional feature announcements and updates." : "";
}

// Draws the footer text in the app's own font and colour. The view is 30 high to match
// heightForFooterInSection, and the label, 22 high from y = 4, ends at 26, inside it.
std::shared_ptr<UIView> ProfileViewCtrl::viewForFooterInSection(const std::shared_ptr<UITableView>& table,
                                                               long section) {
    const std::string text = titleForFooterInSection(table, section);
    if (text.empty()) return nullptr;
    auto footer = std::make_shared<UIView>(CGRectMake(0, 0, table->bounds().size.width, 30));
    footer->addSubview(CatalogLook::label(CGRectMake(20, 4, table->bounds().size.width - 40, 22), text,
                                          CatalogLook::avenirMedium(13),
                                          AppConstants::app_tablecell_detail_text_color(), NSTextAlignment::Left));
    return footer;
}

// The new cell has no size of its own yet, so the table's current width is passed on for the
// layout.
std::shared_ptr<UITableViewCell> ProfileViewCtrl::cellForRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                                                        const NSIndexPath& indexPath) {
    auto cell = makeCell(indexPath, table->bounds().size.width);
    return CatalogLook::lastRowShadow(table, cell, indexPath);
}

// Lays out a cell by fixed frames for the given width, in one of three forms: account row,
// subscription switch, or a centred action label. The values come from the local settings, so text
// typed into the name field but not stored is lost whenever the cell is rebuilt.
std::shared_ptr<UITableViewCell> ProfileViewCtrl::makeCell(const NSIndexPath& indexPath, CGFloat width) {
    auto cell = std::make_shared<UITableViewCell>(UITableViewCellStyleDefault, kCellIdentififer);
    cell->setFrame(CGRectMake(0, 0, width, 50));
    cell->contentView()->setFrame(CGRectMake(0, 0, width, 50));
    cell->setBackgroundColor(UIColor::whiteColor());
    auto content = cell->contentView();
    auto& account = UserAuthSettings::instance();
    // Captures the locals by reference, which holds because the lambda is used only while makeCell
    // runs.
    auto title = [&](const std::string& text) {
        auto label = CatalogLook::label(CGRectMake(60, 0, width - 60, 50), text, CatalogLook::avenirMedium(17),
                                        AppConstants::app_tablecell_text_color(), NSTextAlignment::Left);
        content->addSubview(label);
        return label;
    };
    // Leaves the left part of the row to the title and a 20-point margin on the right. For a width
    // of 320 the detail is 320 / 1.6 - 15 = 185 wide, starts at x = 115 and ends at 300.
    const CGFloat detailWidth = width / 1.6 - 15;
    const CGRect detailFrame = CGRectMake(width - 20 - detailWidth, 0, detailWidth, 50);
    auto weak = weakSelf();
    if (indexPath.section == 0) {
        static const char* const icons[] = {"s_name.png", "s_email.png", "s_password.png"};
        static const char* const titles[] = {"Name", "Email", "Change Password"};
        content->addSubview(templateIcon(icons[indexPath.row]));
        title(titles[indexPath.row]);
        if (indexPath.row == 0) {
            auto field = std::make_shared<UITextField>(detailFrame);
            field->setText(account.getStringForKey("name"));
            field->setTextAlignment(NSTextAlignment::Right);
            field->setFont(CatalogLook::avenirMedium(16));
            field->setTextColor(AppConstants::app_tablecell_detail_text_color());
            field->setAutocapitalizationType(UITextAutocapitalizationTypeWords);
            field->setKeyboardType(UIKeyboardTypeASCIICapable);
            field->setClearButtonMode(UITextFieldViewModeWhileEditing);
            // The field stays disabled until its row is tapped, so that tap reaches
            // didSelectRowAtIndexPath. The flag is kept in the screen because a reload replaces
            // the field and would otherwise lose its state.
            field->setEnabled(nameFieldEnabled_);
            field->setDelegate(std::static_pointer_cast<ProfileViewCtrl>(shared_from_this()));
            // This button is the only way a typed name gets stored; ending the edit in another way
            // brings the old name back.
            field->setInputAccessoryView(CatalogLook::keyboardBar("Update", [weak] {
                if (auto screen = weak.lock()) screen->updateToolbarTapped();
            }));
            content->addSubview(field);
        } else if (indexPath.row == 1) {
            auto email = CatalogLook::label(detailFrame, account.getStringForKey("email"),
                                            CatalogLook::avenirMedium(16),
                                            AppConstants::app_tablecell_detail_text_color(), NSTextAlignment::Right);
            // A long address is shrunk to fit the detail frame instead of being cut off.
            email->setAdjustsFontSizeToFitWidth(true);
            content->addSubview(email);
        } else {
            CatalogLook::addRightArrow(*cell, width);
        }
    } else if (indexPath.section == 1) {
        content->addSubview(templateIcon("s_email.png"));
        title("Email subscription");
        auto toggle = std::make_shared<UISwitch>(CGRectMake(width - 15 - 51, 10, 51, 31));
        toggle->setOnTintColor(AppConstants::app_theme_color_light());
        // Shows the setting stored on the device, without waiting for the cloud profile.
        toggle->setOn(AppSettingManager::isEmailSubscription());
        toggle->addTarget(UIControlEventValueChanged, [weak](const std::shared_ptr<UIControl>& sender) {
            auto screen = weak.lock();
            auto control = std::dynamic_pointer_cast<UISwitch>(sender);
            if (screen && control) screen->emailSubscriptionSwitch(control->isOn());
        });
        content->addSubview(toggle);
    } else {
        // Sections 2 and 3 share this branch. The removal label is 35 high and starts at 7.5,
        // which centres it in the 50-point row; the sign-out label fills the row.
        const bool signOut = indexPath.section == 2;
        cell->setSelectionStyle(UITableViewCellSelectionStyleNone);
        auto label = CatalogLook::label(CGRectMake(0, signOut ? 0 : 7.5, width, signOut ? 50 : 35),
                                        signOut ? "Sign out" : "Delete Account", CatalogLook::avenirMedium(17),
                                        signOut ? UIColor::whiteColor() : AccountLook::errorColor(),
                                        NSTextAlignment::Center);
        cell->setBackgroundColor(signOut ? UIColor::colorWithRed(23 / 255.0, 172 / 255.0, 191 / 255.0, 1)
                                         : UIColor::clearColor());
        // didSelectRowAtIndexPath pulses the last subview of the content view, so this label must
        // remain the last one added.
        content->addSubview(label);
    }
    return cell;
}

// Starts the action that belongs to the tapped row. The e-mail row and the subscription row are
// only deselected, the latter being worked through its switch.
void ProfileViewCtrl::didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& table, const NSIndexPath& indexPath) {
    table->deselectRowAtIndexPath(indexPath, true);
    auto cell = table->cellForRowAtIndexPath(indexPath);
    if (indexPath.section == 0 && indexPath.row == 0) {
        // The flag is set before the field is looked up, so a cell built later is enabled too. The
        // field itself must be enabled before it is asked to take the keyboard, since a disabled
        // one refuses it.
        nameFieldEnabled_ = true;
        if (auto field = nameField()) {
            field->setEnabled(true);
            field->becomeFirstResponder();
        }
    } else if (indexPath.section == 0 && indexPath.row == 2) {
        auto window = keyWindow();
        // Added to the window rather than to this view, so that it covers the navigation bar as
        // well. It works with the same authentication object that viewDidLoad made.
        if (window) window->addSubview(ChangePasswordView::create(window->bounds(), auth_));
    } else if (indexPath.section == 2 || indexPath.section == 3) {
        // The cell can be null when its row is not visible; only the pulse is skipped then, and
        // the action below still runs.
        if (cell) {
            auto labels = cell->contentView()->subviews();
            if (!labels.empty()) UIButtonAnimate::pulsateView(labels.back());
        }
        if (indexPath.section == 2)
            signout();
        else
            deleteAccount();
    }
}

// ---- name

bool ProfileViewCtrl::shouldChangeCharactersInRange(const std::shared_ptr<UITextField>& textField, NSRange range,
                                                    const std::string& string) {
    return ZVStringUtils::showSpaceInTextField(textField, range, string);
}

// Runs at the end of any edit, whether or not "Update" was pressed. It locks the field again, and
// the reload puts the stored name back in place of the typed one.
void ProfileViewCtrl::textFieldDidEndEditing(const std::shared_ptr<UITextField>&) {
    nameFieldEnabled_ = false;
    tableView->reloadData();
}

// Checks the typed name, then reads the cloud record, and stores the name only when that read
// answers. Answer, failure and time-out compete for each update, and the first to arrive settles
// it by raising nameUpdate_.
void ProfileViewCtrl::updateToolbarTapped() {
    auto field = nameField();
    if (!field) return;
    // The text must be copied before the keyboard is dismissed: that ends the edit, and
    // textFieldDidEndEditing then reloads the table and replaces this field.
    const std::string typed = field->text();
    field->resignFirstResponder();
    tableView->setContentInset(UIEdgeInsetsZero);
    // An empty or blank name would wipe the account's name everywhere: keep the old one.
    auto name = SignInFormRules::acceptedProfileName(typed);
    if (!name) {
        tableView->reloadData();
        AccountLook::showOkAlert("Alert", "Please enter your name.");
        return;
    }
    loaderView_->startLoader();
    // Suppose the counter is 4: this update gets 5. An answer finds 5, raises it to 6 and goes on;
    // the time-out, still holding 5, sees 6 and returns. A second update started in between also
    // makes it 6, so the callbacks of the first drop out.
    const unsigned update = ++nameUpdate_;
    auto weak = weakSelf();
    const std::string text = *name;
    ZVFIRUserProfileCallbacks::instance().getUserRecordWithCompletion(
        [weak, update, text](bool, std::shared_ptr<UserProfileData>) {
            auto screen = weak.lock();
            if (!screen || screen->nameUpdate_ != update) return;
            ++screen->nameUpdate_;
            // The local copy is written before the reload because makeCell reads the name from it.
            // The two remote updates come last, so the new name is on screen without waiting for
            // them.
            UserAuthSettings::instance().setString(text, "name");
            UserAuthSettings::instance().save();
            screen->tableView->reloadData();
            screen->stopNameLoader();
            screen->updateNameInFirebase(text);
            screen->updateNameInMailChimp(text);
        },
        [weak, update](const std::string&) {
            // Nothing has been stored at this point, so a failed read leaves the old name in
            // place.
            auto screen = weak.lock();
            if (!screen || screen->nameUpdate_ != update) return;
            ++screen->nameUpdate_;
            screen->stopNameLoader();
            AccountLook::showOkAlert("Warning", "Unknown error");
        });
    // Offline or signed out the read never answers: the loader must not turn for ever.
    dispatch_after_main(kProfileReadTimeout, [weak, update] {
        auto screen = weak.lock();
        if (!screen || screen->nameUpdate_ != update) return;
        ++screen->nameUpdate_;
        screen->stopNameLoader();
        AccountLook::showOkAlert("Warning", "Unknown error");
    });
}

void ProfileViewCtrl::stopNameLoader() {
    if (loaderView_) loaderView_->stopLoader();
}

// Writes the name into the shared profile object first, since that object is what the table is
// given to send.
void ProfileViewCtrl::updateNameInFirebase(const std::string& name) {
    auto profile = UserProfileData::instance();
    profile->name_ = name;
    ZVFIRUserProfileTable::instance().update_user_record(profile);
}

// The shared profile gets the new name even when the user is not subscribed; only the call to the
// mailing list is skipped.
void ProfileViewCtrl::updateNameInMailChimp(const std::string& name) {
    auto profile = UserProfileData::instance();
    profile->name_ = name;
    // A subscribe call puts the address back on the list: only for users who chose it.
    if (!AppSettingManager::isEmailSubscription()) return;
    auto subscription = std::make_shared<UserEmailSubscription>();
    // The callback captures the subscription object so that it lives on after this method returns,
    // for as long as the callback is held.
    subscription->subscribe(profile->name_, profile->email_, [subscription](bool, std::shared_ptr<NSError>) {
        SystemLog::write("Success");
    });
}

// ---- mailing list

void ProfileViewCtrl::emailSubscriptionSwitch(bool on) {
    // The choice is stored before the cloud is asked, so the switch and the setting agree even if
    // the cell is rebuilt meanwhile.
    AppSettingManager::setIsEmailSubscription(on);
    auto weak = weakSelf();
    ZVFIRUserProfileCallbacks::instance().getUserRecordWithCompletion([weak](bool, std::shared_ptr<UserProfileData>) {
        auto screen = weak.lock();
        if (!screen) return;
        // Reads the setting again instead of using the value of the tap. If the user switches on
        // and then off before the first answer, both answers send "No", and an old answer cannot
        // overwrite the later choice.
        const bool subscribed = AppSettingManager::isEmailSubscription();
        screen->updateEmailSubscriptionInFirebase(subscribed);
        screen->updateEmailSubscriptionInMailChimp(subscribed);
    });
}

// The date is set on switching off as well as on, so it marks the last change and not the start of
// the subscription.
void ProfileViewCtrl::updateEmailSubscriptionInFirebase(bool subscribed) {
    auto profile = UserProfileData::instance();
    profile->email_subscription_date_ = CloudTexts::longDate(NSDate::date());
    profile->email_subscription_ = subscribed ? "Yes" : "No";
    ZVFIRUserProfileTable::instance().update_user_record(profile);
}

void ProfileViewCtrl::updateEmailSubscriptionInMailChimp(bool subscribed) {
    auto profile = UserProfileData::instance();
    auto subscription = std::make_shared<UserEmailSubscription>();
    auto logged = [subscription](bool success, std::shared_ptr<NSError>) {
        if (success) SystemLog::write("Success");
    };
    // Switching off is a withdrawal: the address leaves the list, it is never put on it.
    if (!subscribed) return subscription->unsubscribe(profile->email_, logged);
    // Only switching on gets this far, so the value passed here is true.
    subscription->emailSubs(subscribed);
    subscription->subscribe(profile->name_, profile->email_, logged);
}

// ---- sign-out and removal

void ProfileViewCtrl::signout() {
    auto weak = weakSelf();
    auto alert = ZVAlertView::create();
    alert->alertWithTitle("Alert", "Do you want to sign out?", "Ok", "Cancel", ZVAlertView::kStyleQuestion,
                          [weak](bool ok) {
                              if (!ok) return;
                              GIDSignIn::sharedInstance().signOut();
                              ZVFIRAuthentication::signoutWithCompletion([weak](bool signedOut) {
                                  auto screen = weak.lock();
                                  if (signedOut && screen) screen->returnToSignIn();
                              });
                          });
    alert->show();
}

void ProfileViewCtrl::returnToSignIn() {
    // The gate presents onboarding from the window's root, which cannot present
    // while this screen is still up: leave first, then ask the gate.
    dismissViewControllerAnimated(true, [] { SignInManager().signIn(); });
}

void ProfileViewCtrl::deleteAccount() {
    auto weak = weakSelf();
    auto alert = ZVAlertView::create();
    alert->alertWithTitle("Delete Account?",
                          "Are you sure you want to delete?\n\nBy deleting your account, your account details will "
                          "be deleted permanently.",
                          "Yes", "Cancel", ZVAlertView::kStyleQuestion, [weak](bool yes) {
                              auto screen = weak.lock();
                              if (!yes || !screen) return;
                              screen->startFullViewLoader();
                              // The wait equals the 0.5-second fade in startFullViewLoader, so the
                              // request begins when the dimming is complete. The screen is looked
                              // up again because it may have gone in that time.
                              dispatch_after_main(0.5, [weak] {
                                  if (auto s = weak.lock()) s->accountDeleteConfirmed();
                              });
                          });
    alert->show();
}

void ProfileViewCtrl::accountDeleteConfirmed() {
    auto weak = weakSelf();
    // The Google client signs out with the account, once the request is in; a
    // request that failed leaves the user signed in everywhere.
    ZVFIRUserProfileTable::instance().delete_user_record(UserProfileData::instance(), [weak](bool filed) {
        auto screen = weak.lock();
        if (!screen) return;
        // The loader is stopped before the result is looked at, so that neither outcome leaves the
        // window dimmed under the alert.
        screen->stopFullViewLoader();
        if (!filed) {
            AccountLook::showOkAlert("Alert",
                                     "Your request could not be sent. Please check your connection and try again.");
            return;
        }
        // The user first gets the message that fits how removal is carried out; the sign-out
        // follows from the alert's own callback.
        AccountLook::showOkAlert("Alert", removalMessage(ZVFIRUserProfileTable::instance().removalIsImmediate()),
                                 [weak] {
                                     if (auto s = weak.lock()) s->signoutWithExitView();
                                 });
    });
}

// Second half of the removal. Unlike signout, it does not leave the screen at once but covers the
// window with a closing view; leaving follows when that view calls didExitButtonTapped.
void ProfileViewCtrl::signoutWithExitView() {
    GIDSignIn::sharedInstance().signOut();
    auto weak = weakSelf();
    ZVFIRAuthentication::signoutWithCompletion([weak](bool signedOut) {
        auto screen = weak.lock();
        if (!signedOut || !screen) return;
        auto top = AppCentral::instance().currentTopViewController();
        // The key window is used only when there is no top controller or it has no view. A view
        // that is in no window gives null, and the closing view is then not shown.
        auto window = top && top->view() ? top->view()->window() : keyWindow();
        if (!window) return;
        window->addSubview(
            DeleteAccountView::create(window->bounds(), weak, ZVFIRUserProfileTable::instance().removalIsImmediate()));
    });
}

void ProfileViewCtrl::didExitButtonTapped() { returnToSignIn(); }

// Held weakly because the next reload discards the field along with its cell.
void ProfileViewCtrl::textFieldDidBeginEditing(const std::shared_ptr<UITextField>& textField) {
    selectedTextField_ = textField;
}

// Does nothing before the overlays exist. The dimming view must be unhidden before the animation,
// or its fade could not be seen. The local copies keep both views alive until the animation ends,
// even if the screen goes first.
void ProfileViewCtrl::startFullViewLoader() {
    if (!darkView_ || !loaderView_) return;
    darkView_->setHidden(false);
    loaderView_->setLoaderColor(UIColor::whiteColor(), UIColor::clearColor());
    auto dark = darkView_;
    auto loader = loaderView_;
    UIView::animateWithDuration(0.5, [dark, loader] {
        loader->startLoader();
        dark->setBackgroundColor(UIColor::colorWithRed(0, 0, 0, 0.5));
    });
}

// Hiding waits for the end of the fade, since hiding at once would cut it short. It is still
// needed then, because a clear view over the whole window would go on catching touches. The
// loader's colours are also put back here, ready for the name update, which uses the same loader
// without dimming.
void ProfileViewCtrl::stopFullViewLoader() {
    if (!darkView_ || !loaderView_) return;
    auto dark = darkView_;
    auto loader = loaderView_;
    UIView::animateWithDuration(
        0.5,
        [dark, loader] {
            loader->stopLoader();
            dark->setBackgroundColor(UIColor::clearColor());
        },
        [dark, loader](bool) {
            dark->setHidden(true);
            loader->resetColor();
        });
}
