/*
 * Drives the profile screen through simulated touches and checks what reaches the display, the
 * cloud record, the settings kept on the device and a mailing-list server on loopback. The fixture
 * signs up an account, loads its record and presents the screen modally. The tests then tap rows
 * and let pending work settle before they look at the results. The sign-in host, database backend
 * and settings are reached through statics, so a test puts its own values in place before the
 * action that depends on them.
 */
#include <gtest/gtest.h>

#include "account/profile/UserAuthSettings.h"
#include "account/profile/UserProfileData.h"
#include "account/screens/ChangePasswordView.h"
#include "account/screens/DeleteAccountView.h"
#include "account/screens/ProfileViewCtrl.h"
#include "account/services/CloudTexts.h"
#include "account/services/SignInManager.h"
#include "account/services/ZVFIRUserProfileCallbacks.h"
#include "platform/cloud/FIRAuth.h"
#include "platform/cloud/LocalDatabaseBackend.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/MailingListKit.h"
#include "platform/ui/PointerTouchInterpreter.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITextInputDriver.h"
#include "platform/ui/UISwitch.h"
#include "platform/ui/UITableViewCell.h"
#include "platform/ui/UIToolbar.h"
#include "platform/ui/UITouchDriver.h"
#include "shell/loaders/ZVLoaderView.h"
#include "store/AppSettingManager.h"
#include "tests/account/screens/AccountScreenFixture.h"
#include "tests/support/LoopbackServer.h"

namespace {
// Start-up's part in the gate: counts how often onboarding was asked for.
class RecordingGateHost : public SignInGateHost {
public:
    // Grows for the life of one host. SetUp makes a new host for each test, so a test with a
    // single exit can expect exactly 1, while the removal test, which loops, compares with the
    // count it took before the tap.
    int onboardings = 0;
    void startApp() override {}
    std::shared_ptr<UIViewController> makeOnboarding(std::shared_ptr<ZVFIRAuthentication>,
                                                     std::shared_ptr<Authorization>) override {
        ++onboardings;
        return nullptr;
    }
};

// The embedded database whose writes fail as an unreachable service's would.
class UnreachableWrites : public LocalDatabaseBackend {
public:
    // Ignores the values and the path, so nothing is stored, while everything else behaves as in
    // the base class. The failure is posted to the main run loop instead of being reported from
    // inside the call: update() returns first, and the caller hears the error only once the loop
    // runs. The lambda holds its own copy of the callback, which keeps it valid until then.
    void update(const nlohmann::json&, const std::string&, WriteCallback done) override {
        RunLoop::main().post([done] {
            done(NSError::errorWithDomain(FIRDatabaseErrorDomain, FIRDatabaseErrorNetwork, "unreachable"));
        });
    }
};

class ProfileScreenTest : public AccountScreenTest {
protected:
    // The order matters. The base class sets up first because the steps below use its auth_ and
    // nav(). The host is in place before anyone signs in, and the record is fetched and settled
    // before the controller is built, so the screen starts with the account's data at hand.
    void SetUp() override {
        AccountScreenTest::SetUp();
        host_ = std::make_shared<RecordingGateHost>();
        SignInManager::setHost(host_);
        signUp("pat@example.com", "secret1", "Pat");
        auth_->saveUserSignInStatus();
        ZVFIRUserProfileCallbacks::instance().getUserRecordWithCompletion({});
        settleAll();
        profile_ = std::make_shared<ProfileViewCtrl>();
        auto stack = std::make_shared<UINavigationController>();
        stack->setViewControllers({profile_}, false);
        stack->setModalPresentationStyle(UIModalPresentationFullScreen);
        // The stack is presented, not pushed, so tests can tell that the screen has left by
        // nav()->presentedViewController() being null.
        nav()->presentViewController(stack, true, nullptr);
        settleAll();
    }
    // The host is registered through a static, so it is taken out here; otherwise this test's host
    // would stay registered after the test ends.
    void TearDown() override {
        SignInManager::setHost(nullptr);
        AccountScreenTest::TearDown();
    }
    // Takes the section first, then the row, the reverse of the order indexPathForRow expects.
    // cell(1, 0) is the subscription switch's row.
    std::shared_ptr<UITableViewCell> cell(long section, long row) const {
        return profile_->tableView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, section));
    }
    // Settles after the tap, so the alert or editing it starts is ready for the caller. A failed
    // ASSERT leaves only this helper, not the test that called it.
    void tapRow(long section, long row) {
        ASSERT_TRUE(UITouchDriver::tapRow(profile_->tableView, NSIndexPath::indexPathForRow(row, section)));
        settleAll();
    }
    // Taps the name row, types `name` in place of the old one and taps "Update".
    void updateName(const std::string& name, bool settle = true) {
        // The tap is what enables the field and starts the editing; until then the field is
        // disabled.
        tapRow(0, 0);
        auto field = profile_->nameField();
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(field->isEditing());
        // Typing adds to the text already there, so without this "Kim" would be entered after the
        // old name.
        field->setText("");
        screen::type(field, name);
        auto bar = std::dynamic_pointer_cast<UIToolbar>(field->inputAccessoryView());
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->items().back()->title(), "Update");
        ASSERT_TRUE(UITouchDriver::tapBarButtonItem(bar->items().back()));
        // With settle false the caller decides how much time passes after the tap, which the
        // timeout test needs to look at the loader midway.
        if (settle) settleAll();
    }
    bool loaderTurning() const { return profile_->loaderView_->isLoading(); }
    // The alert on top shows its whole message, with no blank under it, and
    // the wheel over it has nothing to scroll.
    static void expectWholeMessage() {
        auto alert = openAlert();
        ASSERT_NE(alert, nullptr);
        auto message = alert->messageLabel();
        // Compares the visible height with the height the text needs, in either direction: a label
        // over 1 point too short cuts the message off, and one over 1 point too tall leaves a
        // blank. The text is printed on failure because several alerts pass through here.
        EXPECT_NEAR(message->bounds().size.height, message->contentSize().height, 1) << message->text();
        const CGRect box = message->convertRect(message->bounds(), nullptr);
        PointerTouchInterpreter::wheel(CGPointMake(CGRectGetMidX(box), CGRectGetMidY(box)), 0, -3);
        settleAll();
        EXPECT_EQ(message->contentOffset().y, 0);
    }

    std::shared_ptr<RecordingGateHost> host_;
    // Kept by the fixture so that the controller outlives its dismissal: the removal test presents
    // its navigation controller a second time.
    std::shared_ptr<ProfileViewCtrl> profile_;
};

TEST_F(ProfileScreenTest, TheScreenListsTheAccountTheSwitchAndTheTwoActions) {
    auto table = profile_->tableView;
    EXPECT_EQ(profile_->navigationItem()->title(), "Profile");
    ASSERT_EQ(table->numberOfSections(), 4);
    const std::vector<std::vector<std::string>> words = {
        {"Name", "Pat"}, {"Email", "pat@example.com"}, {"Change Password"}, {"Email subscription"}, {"Sign out"},
        {"Delete Account"}};
    // Runs parallel to the word lists above: rows[i] is the {section, row} whose texts must equal
    // words[i], so {0, 1} belongs to the "Email" entry. A new row needs an entry in both.
    const std::pair<long, long> rows[] = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {2, 0}, {3, 0}};
    for (std::size_t i = 0; i < words.size(); ++i) {
        auto shown = screen::texts(cell(rows[i].first, rows[i].second));
        // Text held in a field is added after the label texts, so a row labelled "Name" with "Pat"
        // in its field compares as {"Name", "Pat"}.
        if (auto field = screen::find<UITextField>(cell(rows[i].first, rows[i].second))) shown.push_back(field->text());
        EXPECT_EQ(shown, words[i]);
    }
    EXPECT_EQ(profile_->titleForFooterInSection(table, 1), "Occasional feature announcements and updates.");
    EXPECT_EQ(profile_->heightForHeaderInSection(table, 2), 100);
    EXPECT_FALSE(profile_->nameField()->isEnabled()) << "until its row is tapped";
    screen::render();

    tapRow(0, 2);
    // Looked up from the window, not from the profile's own view, so it is found wherever in the
    // window it was added.
    auto popup = screen::find<ChangePasswordView>(window());
    ASSERT_NE(popup, nullptr);
    screen::render("change-password");
    popup->cancelButtonTapped();
    settleAll();

    // The Back item wraps a custom view, so the tap goes to that control instead of to the bar
    // button item.
    auto back = std::dynamic_pointer_cast<UIControl>(profile_->navigationItem()->leftBarButtonItem()->customView());
    ASSERT_NE(back, nullptr);
    screen::tap(back);
    EXPECT_EQ(nav()->presentedViewController(), nullptr) << "Back dismisses the screen";
}

TEST_F(ProfileScreenTest, ANewNameGoesToTheAccountAndTheRecordAndABlankOneIsRefused) {
    LoopbackServer mailingList;
    useMailingList(mailingList);
    // The flag decides whether a rename also goes to the mailing list. It is off for the first
    // rename and on for the second, and both share one server, so its request count runs on
    // through the test.
    AppSettingManager::setIsEmailSubscription(false);
    updateName("Kim");
    // The count of zero below means something only once the kit has finished; a request still
    // under way would not have been counted yet.
    MailingListKit::sharedKit().waitUntilIdle();
    EXPECT_EQ(record("name"), "Kim");
    EXPECT_EQ(mailingList.requests().size(), 0u) << "a user off the list is not put back on it";

    AppSettingManager::setIsEmailSubscription(true);
    updateName("Sam");
    MailingListKit::sharedKit().waitUntilIdle();
    settleAll();
    // One in total: the rename to "Kim" sent none, so this request belongs to "Sam".
    ASSERT_EQ(mailingList.requests().size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(mailingList.requests().back().body)["merge_vars"]["FNAME"], "Sam");
    EXPECT_FALSE(loaderTurning());
    EXPECT_EQ(record("name"), "Sam");
    EXPECT_EQ(UserAuthSettings::instance().getStringForKey("name"), "Sam");
    EXPECT_EQ(profile_->nameField()->text(), "Sam");
    EXPECT_FALSE(profile_->nameField()->isEnabled());

    // Three spaces, not an empty string, so the refusal has to cover names made only of blanks.
    // The checks after the alert show that record, device and field all still hold "Sam" and that
    // no second request went out.
    updateName("   ");
    EXPECT_EQ(alertText(), "Alert: Please enter your name.");
    screen::render("blank-name");
    answerAlert("Ok");
    EXPECT_EQ(record("name"), "Sam") << "a blank name is never written";
    EXPECT_EQ(UserAuthSettings::instance().getStringForKey("name"), "Sam");
    EXPECT_EQ(profile_->nameField()->text(), "Sam");
    EXPECT_FALSE(loaderTurning());
    EXPECT_EQ(mailingList.requests().size(), 1u);
}

// With the mouse, as in the window: the field being edited shows its caret and
// the "Update" bar over the bottom of the screen, where a click stores the name.
TEST_F(ProfileScreenTest, TheBarOverTheKeyboardShowsAndTakesAClick) {
    // A window's frame is in screen points.
    auto onScreen = [](const std::shared_ptr<UIView>& view) {
        // Converting to a null view gives window coordinates, and adding the window's origin turns
        // them into screen points. A view at (10, 20) in a window at (0, 600) comes out at (10,
        // 620). The bar can sit in a window other than the screen's own, so window coordinates
        // alone would not do.
        CGRect frame = view->convertRect(view->bounds(), nullptr);
        frame.origin.x += view->window()->frame().origin.x;
        frame.origin.y += view->window()->frame().origin.y;
        return frame;
    };
    auto click = [&onScreen](const std::shared_ptr<UIView>& view) {
        const CGRect frame = onScreen(view);
        PointerTouchInterpreter pointer;
        // Press and release are given a point, not a view, so the target is found by position. A
        // bar that was drawn in the wrong place or covered would not get its click.
        pointer.began(CGPointMake(CGRectGetMidX(frame), CGRectGetMidY(frame)));
        pointer.ended(CGPointMake(CGRectGetMidX(frame), CGRectGetMidY(frame)));
        settleAll();
    };
    click(cell(0, 0));
    auto field = profile_->nameField();
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(field->isEditing());
    auto bar = field->inputAccessoryView();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->window(), nullptr);
    EXPECT_FALSE(bar->window()->isHidden());
    const CGSize screenSize = UIScreen::mainScreen().bounds().size;
    EXPECT_EQ(CGRectGetMaxY(onScreen(bar)), screenSize.height) << "across the bottom of the screen";
    EXPECT_EQ(onScreen(bar).size.width, screenSize.width);

    // The field is not emptied here, so the text continues the old name and the stored result
    // starts with "Pat".
    screen::type(field, " Alexandra Montgomery-Smythe");
    EXPECT_TRUE(UITextInputDriver::pressReturn(field));
    EXPECT_TRUE(field->isEditing()) << "Return leaves the name being edited";
    screen::render("name being edited");
    auto update = screen::button(bar, "Update");
    ASSERT_NE(update, nullptr);
    click(update);
    const std::string name = UserAuthSettings::instance().getStringForKey("name");
    // rfind with position 0 is a starts-with test: it gives 0 when the name begins with "Pat" and
    // npos otherwise.
    EXPECT_EQ(name.rfind("Pat", 0), 0u) << name;
    EXPECT_NE(name.find("Alexandra"), std::string::npos) << name;
    EXPECT_NE(name.find("Montgomery-Smythe"), std::string::npos) << name;
    EXPECT_EQ(bar->window(), nullptr) << "the bar goes with the editing";
}

TEST_F(ProfileScreenTest, AProfileReadThatNeverAnswersEndsInUnknownError) {
    // Signed out behind the screen's back: the cloud read is never answered.
    FIRAuth::auth().signOut();
    updateName("Sam", false);
    // With a limit of T seconds, the first look comes at about T - 1, with the loader still
    // turning, and the second at about T + 1, after the limit has passed. Following the constant
    // keeps the test right if the limit changes.
    screen::settle(ProfileViewCtrl::kProfileReadTimeout - 1);
    EXPECT_TRUE(loaderTurning());
    screen::settle(2);
    EXPECT_FALSE(loaderTurning());
    EXPECT_EQ(alertText(), "Warning: Unknown error");
    screen::render("timed-out");
    answerAlert("Ok");
    // The new name must not reach the device when the profile could not be read.
    EXPECT_EQ(UserAuthSettings::instance().getStringForKey("name"), "Pat");
}

TEST_F(ProfileScreenTest, TurningTheSwitchOffStoresItAndWritesItWithItsDate) {
    AppSettingManager::setIsEmailSubscription(true);
    // The flag is changed after the screen was built, so the table is reloaded for the switch to
    // show it.
    profile_->tableView->reloadData();
    auto toggle = screen::find<UISwitch>(cell(1, 0));
    ASSERT_NE(toggle, nullptr);
    ASSERT_TRUE(toggle->isOn());
    // Taken before the tap as the lower bound. The date in the record must parse back and lie
    // between this moment and the time of the check.
    const NSDate tapped = NSDate::date();
    screen::tap(toggle);
    EXPECT_FALSE(AppSettingManager::isEmailSubscription()) << "stored at once";
    settleAll();
    EXPECT_EQ(record("email_subscription"), "No");
    auto written = CloudTexts::dateFromLongDate(record("email_subscription_date"));
    ASSERT_TRUE(written);
    EXPECT_GE(written->timeIntervalSince1970(), tapped.timeIntervalSince1970());
    EXPECT_LE(written->timeIntervalSince1970(), NSDate::date().timeIntervalSince1970());
    EXPECT_EQ(record("name"), "Pat") << "the rest of the record stays";
}

TEST_F(ProfileScreenTest, SwitchingTheListOffTakesTheAddressOffItAndOnPutsItBack) {
    LoopbackServer mailingList;
    useMailingList(mailingList);
    // As the service answers an address that is not on the list.
    mailingList.reply("/3.0/us9/lists/unsubscribe", 500,
                      R"({"status":"error","code":215,"name":"List_NotSubscribed","error":"not subscribed"})");
    // The switch has to start on, so that the first tap unsubscribes and the second subscribes.
    AppSettingManager::setIsEmailSubscription(true);
    profile_->tableView->reloadData();
    auto toggle = screen::find<UISwitch>(cell(1, 0));
    ASSERT_NE(toggle, nullptr);

    screen::tap(toggle);
    settleAll();
    ASSERT_EQ(mailingList.requests().size(), 1u);
    EXPECT_EQ(mailingList.requests()[0].path, "/3.0/us9/lists/unsubscribe") << "never a subscription";
    EXPECT_EQ(nlohmann::json::parse(mailingList.requests()[0].body)["email"]["email"], "pat@example.com");
    EXPECT_EQ(openAlert(), nullptr) << "a user who was not on the list has nothing to hear";
    EXPECT_EQ(record("email_subscription"), "No");

    // The same switch is tapped again without a reload, so it has to have kept its off state after
    // the service's error answer.
    screen::tap(toggle);
    settleAll();
    // The server keeps every request, so the count is now 2 and the new one is at index 1.
    ASSERT_EQ(mailingList.requests().size(), 2u);
    EXPECT_EQ(mailingList.requests()[1].path, "/3.0/us9/lists/subscribe");
    EXPECT_EQ(nlohmann::json::parse(mailingList.requests()[1].body)["merge_vars"]["MMERGE2"], "Yes");
    EXPECT_EQ(record("email_subscription"), "Yes");
}

// The embedded services carry a removal out as it lands; the hosted one (here
// a database that only files the request) leaves it to its operators.
TEST_F(ProfileScreenTest, ARemovalRequestIsCarriedOutOrFiledAsTheServiceDoesAndTheAlertsSaySo) {
    struct Case {
        const char* service;
        // Decides the expectations below. When true, record, request and password must all be gone
        // afterwards; when false, all three must still be there, since the request is only filed.
        bool removesAtOnce;
        const char* told;
        const char* farewell;
    } cases[] = {
        {"embedded", true,
         "Alert: Your account has been removed. All your account details have been permanently removed. The trips "
         "on this device stay on it.",
         "Your account has been removed.\n\nThank you for driving with us."},
        {"hosted", false,
         "Alert: Request for removing your account has been received. All your account details will be "
         "permanently removed within 7 days from now.",
         "Your account will be removed within 7 days.\n\nThank you for driving with us."},
    };
    // The order of the cases matters. The embedded one uses up the account made in SetUp and ends
    // signed out with the screen dismissed, which is why the hosted one signs up again and
    // presents the screen anew.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.service);
        if (!c.removesAtOnce) {
            // A fresh account on a database that files requests only.
            FIRDatabase::useBackend(std::make_unique<LocalDatabaseBackend>(home() / "hosted.json"));
            signUp("lee@example.com", "secret1", "Lee");
            auth_->saveUserSignInStatus();
            settleAll();
            nav()->presentViewController(profile_->navigationController(), true, nullptr);
            settleAll();
        }
        // The id and the address are read now because currentUser() is null once the removal has
        // gone through, and the checks after it still need both.
        const std::string account = uid();
        const std::string email = FIRAuth::auth().currentUser()->email;
        // Makes sure the record exists beforehand, so that its absence later shows a removal.
        ASSERT_TRUE(FIRDatabase::database().valueAtPath("user_records/" + account));
        tapRow(3, 0);
        EXPECT_EQ(alertText(),
                  "Delete Account?: Are you sure you want to delete?\n\nBy deleting your account, your account "
                  "details will be deleted permanently.");
        expectWholeMessage();
        screen::render(std::string("question-") + c.service);
        answerAlert("Cancel");
        // Cancelling must leave no request at all, so the whole branch is checked, not just this
        // account's entry.
        EXPECT_FALSE(FIRDatabase::database().valueAtPath("user_records_deleted"));

        tapRow(3, 0);
        ASSERT_NE(UITouchDriver::tapView(screen::button(openAlert(), "Yes")), nullptr);
        // Stops just inside the loader's 0.5 s minimum: the loader is still up and no request has
        // been written yet. Settling fully here would skip past that state.
        screen::settle(0.45);
        EXPECT_FALSE(profile_->darkView_->isHidden()) << "the full loader shows for at least 0.5 s";
        EXPECT_FALSE(FIRDatabase::database().valueAtPath("user_records_deleted"));
        settleAll();
        EXPECT_TRUE(profile_->darkView_->isHidden());
        EXPECT_EQ(alertText(), c.told);
        expectWholeMessage();
        screen::render(std::string("told-") + c.service);
        // The double negation turns the lookup into a bool. Embedded: no entry is left, so false
        // equals !true. Hosted: the entry is filed, so true equals !false.
        EXPECT_EQ(!!FIRDatabase::database().valueAtPath("user_records_deleted/" + account), !c.removesAtOnce)
            << "the request, once carried out, is gone with the rest";
        EXPECT_EQ(!!FIRDatabase::database().valueAtPath("user_records/" + account), !c.removesAtOnce);
        answerAlert("Ok");
        EXPECT_EQ(FIRAuth::auth().currentUser(), nullptr);
        EXPECT_EQ(UserAuthSettings::instance().getStringForKey("email"), "") << "the device keeps no account";
        EXPECT_EQ(passwordWorks(email, "secret1"), !c.removesAtOnce);
        // Makes sure that the next round, and the sign-up after the loop, start with nobody signed
        // in.
        FIRAuth::auth().signOut();
        auto farewell = screen::find<DeleteAccountView>(window());
        ASSERT_NE(farewell, nullptr);
        EXPECT_EQ(farewell->messageLabel_.lock()->text(), c.farewell);
        screen::render(std::string("farewell-") + c.service);
        // The count carries over from one case to the next, so only the increase is checked.
        const int before = host_->onboardings;
        screen::tap(farewell->exitButton_.lock());
        EXPECT_EQ(host_->onboardings, before + 1) << "the exit leads back to onboarding";
        EXPECT_EQ(nav()->presentedViewController(), nullptr);
        settleAll();
        // The local pointer keeps the view alive after it has left the window, which is what
        // allows this question to be asked.
        EXPECT_EQ(farewell->superview(), nullptr);
    }
    // The removed account's address is free for a new account.
    std::optional<bool> created;
    // The optional tells three outcomes apart: empty if the callback never ran, false if the
    // sign-up was refused, true if it worked. Only the last passes.
    auth_->createUser("pat@example.com", "another1", [&](bool ok) { created = ok; });
    settleAll();
    EXPECT_EQ(created, true);
}

TEST_F(ProfileScreenTest, AFailedRemovalRequestSaysSoAndKeepsTheUserSignedIn) {
    // Swapped in after SetUp, so the sign-up and its record were made with working writes and the
    // removal request is what meets the failure.
    FIRDatabase::useBackend(std::make_unique<UnreachableWrites>());
    tapRow(3, 0);
    screen::tap(screen::button(openAlert(), "Yes"));
    settleAll();
    EXPECT_TRUE(profile_->darkView_->isHidden()) << "the loader stopped";
    EXPECT_EQ(alertText(), "Alert: Your request could not be sent. Please check your connection and try again.");
    expectWholeMessage();
    screen::render("removal-failed");
    answerAlert("Ok");
    // A request that was not sent must change nothing for the user: the session and the stored
    // address stay, and no farewell is shown.
    EXPECT_NE(FIRAuth::auth().currentUser(), nullptr);
    EXPECT_EQ(UserAuthSettings::instance().getStringForKey("email"), "pat@example.com");
    EXPECT_EQ(screen::find<DeleteAccountView>(window()), nullptr);
}

TEST_F(ProfileScreenTest, SignOutAsksFirstThenRunsTheGate) {
    tapRow(2, 0);
    EXPECT_EQ(alertText(), "Alert: Do you want to sign out?");
    expectWholeMessage();
    screen::render("question");
    answerAlert("Cancel");
    // Cancelling must neither end the session nor call the host.
    EXPECT_NE(FIRAuth::auth().currentUser(), nullptr);
    EXPECT_EQ(host_->onboardings, 0);

    // The second round starts from the unchanged state the first one left, so the single
    // onboarding counted below comes from this "Ok".
    tapRow(2, 0);
    answerAlert("Ok");
    EXPECT_EQ(FIRAuth::auth().currentUser(), nullptr);
    EXPECT_EQ(UserAuthSettings::instance().getStringForKey("email"), "");
    EXPECT_EQ(nav()->presentedViewController(), nullptr) << "the screen leaves so the gate can present";
    EXPECT_EQ(host_->onboardings, 1);
}
}  // namespace
