#pragma once
#include <memory>
#include <string>

#include "account/services/ZVFIRAuthentication.h"
#include "platform/cloud/FIRDatabase.h"
#include "platform/net/MailingListKit.h"
#include "platform/ui/UITextView.h"
#include "shell/popups/ZVAlertView.h"
#include "tests/account/AccountFixture.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/ScreenKit.h"

// The account services' fixture (store, empty cloud, fresh account memory)
// with the screen kit's window, and the person's view of the shell's alerts.
class AccountScreenTest : public ScreenTestOn<AccountTest> {
protected:
    void TearDown() override {
        MailingListKit::sharedKit().waitUntilIdle();
        ScreenTestOn<AccountTest>::TearDown();
    }
    // Lets the cloud answer and the screens' animations run.
    static void settleAll(double seconds = 2.0) {
        for (int round = 0; round < 2; ++round) {
            FIRAuth::auth().waitUntilIdle();
            FIRDatabase::database().waitUntilIdle();
            MailingListKit::sharedKit().waitUntilIdle();
            screen::settle(seconds);
        }
    }
    // Whether `password` opens the account of `email` (the session is left as it was).
    static bool passwordWorks(const std::string& email, const std::string& password) {
        auto session = FIRAuth::auth().currentUser();
        bool works = false;
        FIRAuth::auth().signInWithEmail(email, password,
                                        [&](std::shared_ptr<FIRUser> user, std::shared_ptr<NSError>) { works = !!user; });
        FIRAuth::auth().waitUntilIdle();
        RunLoop::main().runUntilIdle();
        return works;
    }
    // The alert on top (nullptr when none is open).
    static std::shared_ptr<ZVAlertView> openAlert() {
        auto alerts = screen::onScreen<ZVAlertView>();
        return alerts.empty() ? nullptr : alerts.front();
    }
    // "Title: message" of the alert on top, "" when none.
    static std::string alertText() {
        auto alert = openAlert();
        return alert ? alert->alertLabel()->text() + ": " + alert->messageLabel()->text() : "";
    }
    // Taps the alert's button titled `title`.
    static void answerAlert(const std::string& title) {
        auto alert = openAlert();
        ASSERT_NE(alert, nullptr) << "no alert to answer with " << title;
        screen::tap(screen::button(alert, title));
        settleAll();
    }
    // An e-mail account that exists in the cloud, nobody signed in afterwards.
    // Points the mailing list at `server`, which answers every subscription as accepted.
    static void useMailingList(LoopbackServer& server) {
        setenv("DRIVLO_MAILING_LIST_URL", (server.baseURL() + "/3.0/{dc}").c_str(), 1);
        setenv("DRIVLO_MAILING_LIST_KEY", "0123456789abcdef0123456789abcdef-us9", 1);
        setenv("DRIVLO_MAILING_LIST_ID", "a1b2c3d4e5", 1);
        MailingListKit::resetSharedKit();
        server.reply("/3.0/us9/lists/subscribe", 200, R"({"email":"pat@example.com"})");
    }
    // Made through an authentication object of its own, so no screen hears of it.
    static void existingAccount(const std::string& email, const std::string& password,
                                const std::string& name = "Pat") {
        UserAuthSettings::instance().setUserName(name);
        auto auth = std::make_shared<ZVFIRAuthentication>();
        auth->createUser(email, password, [](bool) {});
        settleAll();
        ZVFIRAuthentication::signoutWithCompletion({});
        settleAll();
    }
};
