#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/profile/UserAuthSettings.h"
#include "account/profile/UserProfileData.h"
#include "account/services/ZVFIRAuthentication.h"
#include "account/services/ZVFIRConfigCallbacks.h"
#include "platform/cloud/FIRAuth.h"
#include "platform/cloud/FIRDatabase.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/SystemLog.h"
#include "tests/store/StoreFixture.h"

// Every report of the authentication service, in order, as "name" or "name code".
class RecordingAuthDelegate : public ZVFIRAuthenticationDelegate {
public:
    std::vector<std::string> events;
    void didSignUpWithSuccess() override { events.push_back("signUp"); }
    void didSignUpWithError(long code) override { events.push_back(stringWithFormat("signUpError %ld", code)); }
    void didSignInWithSuccess() override { events.push_back("signIn"); }
    void didSignInWithError(long code) override { events.push_back(stringWithFormat("signInError %ld", code)); }
    void didSendPasswordResetSuccess() override { events.push_back("reset"); }
    void didSendPasswordResetError(long code) override { events.push_back(stringWithFormat("resetError %ld", code)); }
    void didSignInWithGoogleTapped() override { events.push_back("googleTapped"); }
    void didSignInWithAppleTapped() override { events.push_back("appleTapped"); }
    void didReloadUser() override { events.push_back("reload"); }
};

// The store opened, nobody signed in, the embedded cloud empty, the account's
// memory fresh, and one authentication object with a recording delegate.
class AccountTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        SystemLog::setEchoToStderr(false);
        UserProfileData::resetInstance();
        UserAuthSettings::resetInstance();
        FirebaseConstants::resetInstance();
        delegate_ = std::make_shared<RecordingAuthDelegate>();
        auth_ = std::make_shared<ZVFIRAuthentication>();
        auth_->setAuthDelegate_(delegate_);
    }
    void TearDown() override {
        auth_.reset();
        delegate_.reset();
        UserProfileData::resetInstance();
        UserAuthSettings::resetInstance();
        SystemLog::setEchoToStderr(true);
        StoreTest::TearDown();
    }

    // Lets every cloud request and what it answered run.
    static void settle() {
        FIRDatabase::database().waitUntilIdle();
        RunLoop::main().runUntilIdle();
    }
    static std::string uid() {
        auto user = FIRAuth::auth().currentUser();
        return user ? user->uid : "";
    }
    // A field of the signed-in user's record, "<missing>" when absent.
    static std::string record(const std::string& key, const std::string& node = "user_records") {
        auto v = FIRDatabase::database().valueAtPath(node + "/" + uid() + "/" + key);
        return v && v->is_string() ? v->get<std::string>() : "<missing>";
    }
    // An account made with e-mail and signed in, as the sign-up screen leaves it.
    void signUp(const std::string& email, const std::string& password = "secret1", const std::string& name = "Pat") {
        UserAuthSettings::instance().setUserName(name);
        auth_->createUser(email, password, [](bool) {});
        settle();
    }
    std::vector<std::string>& events() { return delegate_->events; }

    std::shared_ptr<RecordingAuthDelegate> delegate_;
    std::shared_ptr<ZVFIRAuthentication> auth_;
};
