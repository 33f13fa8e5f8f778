#pragma once
#include <memory>
#include <string>

#include "account/screens/DeleteAccountView.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextFieldDelegate.h"
#include "platform/ui/UIViewController.h"

class UIControl;
class UITextField;
class UIToolbar;
class ZVFIRAuthentication;
class ZVLoaderView;

// The "Profile" screen: the account's name (editable), e-mail and password
// change; the mailing-list switch; sign-out; and the account-removal request.
// The settings screen presents it full screen inside a navigation controller
// of its own; "Back" dismisses it.
class ProfileViewCtrl : public UIViewController,
                        public UITableViewDataSource,
                        public UITableViewDelegate,
                        public UITextFieldDelegate,
                        public DeleteAccountViewDelegate {
public:
    // How long the name update waits for the cloud profile before it gives up.
    static constexpr double kProfileReadTimeout = 30;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    long numberOfSectionsInTableView(const std::shared_ptr<UITableView>& tableView) override;
    long numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                           const NSIndexPath& indexPath) override;
    std::string titleForFooterInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    std::shared_ptr<UIView> viewForFooterInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    CGFloat heightForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, const NSIndexPath& indexPath) override;
    CGFloat heightForHeaderInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    CGFloat heightForFooterInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    void didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, const NSIndexPath& indexPath) override;

    void textFieldDidBeginEditing(const std::shared_ptr<UITextField>& textField) override;
    void textFieldDidEndEditing(const std::shared_ptr<UITextField>& textField) override;
    bool shouldChangeCharactersInRange(const std::shared_ptr<UITextField>& textField, NSRange range,
                                       const std::string& string) override;

    void didExitButtonTapped() override;

    void backBtnTapped();
    void signout();
    void deleteAccount();
    void accountDeleteConfirmed();
    void signoutWithExitView();
    void updateToolbarTapped();
    void emailSubscriptionSwitch(bool on);
    void updateNameInFirebase(const std::string& name);
    void updateNameInMailChimp(const std::string& name);
    void updateEmailSubscriptionInFirebase(bool subscribed);
    void updateEmailSubscriptionInMailChimp(bool subscribed);
    void startFullViewLoader();
    void stopFullViewLoader();

    // The name row's text field while its row is on screen.
    std::shared_ptr<UITextField> nameField() const;

    std::shared_ptr<UITableView> tableView;
    std::shared_ptr<ZVFIRAuthentication> auth_;
    std::shared_ptr<ZVLoaderView> loaderView_;
    std::shared_ptr<UIView> darkView_;
    std::weak_ptr<UITextField> selectedTextField_;

private:
    // Leaves the screen, then runs the sign-in gate (onboarding for the signed-out user).
    void returnToSignIn();
    std::shared_ptr<UITableViewCell> makeCell(const NSIndexPath& indexPath, CGFloat width);
    std::weak_ptr<ProfileViewCtrl> weakSelf();
    void stopNameLoader();
    // Bumped by every name update, so a late profile answer or time-out of an earlier one does nothing.
    unsigned nameUpdate_ = 0;
    bool nameFieldEnabled_ = false;
};
