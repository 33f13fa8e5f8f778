#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "account/screens/LoginViewController.h"
#include "account/services/SignInMessages.h"
#include "account/services/ZVFIRAuthentication.h"
#include "app/Commands.h"
#include "app/launch/DrivloAppDelegate.h"
#include "app/launch/RootViewCtrl.h"
#include "platform/foundation/TerminalText.h"
#include "platform/cloud/FIRAuth.h"
#include "platform/foundation/SystemLog.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextView.h"
#include "platform/notify/UNUserNotificationCenter.h"
#include "platform/location/LocationService.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UITextInputDriver.h"
#include "platform/ui/UITouchDriver.h"
#include "platform/ui/UIWindow.h"
#include "shell/onboarding/OnboardingController.h"
#include "shell/onboarding/OnboardingViewController.h"
#include "shell/loaders/ZVLoaderView.h"
#include "shell/onboarding/WelcomeViewController.h"
#include "shell/popups/ZVAlertView.h"

namespace {
// The new user the first run signs up.
const char* const kName = "Dana";
const char* const kEmail = "driver@drivlo.example";
const char* const kPassword = "Mileage-2024";
// How long the walk waits on the real clock for a service to answer: the
// hosted services answer over the network, the embedded ones at once.
constexpr auto kAnswerWait = std::chrono::seconds(30);

void printScreen(const std::shared_ptr<UIViewController>& screen) {
    if (screen) std::printf("Screen: %s\n", screen->title().c_str());
}

// The tab the user lands on, by its item's title (the trip screen titles its
// tab after the trip it shows, "Home" when there is none).
void printSelectedTab(const DrivloAppDelegate& app) {
    auto tabs = app.rootController()->tabBarController();
    auto tab = tabs ? tabs->selectedViewController() : nullptr;
    if (tab) std::printf("Screen: %s\n", tab->tabBarItem()->title().c_str());
}

// The user reads each page, taps a purpose on the first and taps Continue;
// the last Continue opens the login screen.
void passPages(const std::shared_ptr<OnboardingViewController>& onboarding) {
    for (std::size_t page = 0; page < onboarding->controllers_.size(); ++page) {
        printScreen(onboarding->controllers_[page]);
        if (auto welcome = std::dynamic_pointer_cast<WelcomeViewController>(onboarding->controllers_[page])) {
            const NSIndexPath smallBusiness = NSIndexPath::indexPathForItem(2, 0);
            if (UITouchDriver::tapItem(welcome->collectionView_, smallBusiness))
                std::printf("Chosen: %s\n", welcome->categoryList_[2].c_str());
        }
        UITouchDriver::tapView(onboarding->nextButton_);
        settle(1);
    }
}

// The alert the application shows on top, if any.
std::shared_ptr<ZVAlertView> shownAlert(const std::shared_ptr<UIView>& view) {
    if (!view || view->isHidden()) return nullptr;
    if (auto alert = std::dynamic_pointer_cast<ZVAlertView>(view)) return alert;
    const auto& children = view->subviews();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (auto alert = shownAlert(*it)) return alert;
    return nullptr;
}

std::shared_ptr<ZVAlertView> shownAlert() {
    for (const auto& window : UIApplication::sharedApplication().windowsFrontToBack())
        if (auto alert = shownAlert(window)) return alert;
    return nullptr;
}

// The pages come with the onboarding configuration, or once the application
// stops waiting for it: the database is given that long on the real clock,
// then the application's own clock is moved past its wait.
void waitForPages(const OnboardingViewController& onboarding) {
    const auto hasPages = [&onboarding] { return !onboarding.controllers_.empty(); };
    const auto wait = std::chrono::duration<double>(OnboardingController::kConfigurationWait);
    if (!waitForAnswer(hasPages, std::chrono::duration_cast<std::chrono::steady_clock::duration>(wait)))
        settle(OnboardingController::kConfigurationWait);
}

void typeInto(const std::weak_ptr<UITextField>& field, const std::string& text) {
    auto shown = field.lock();
    if (!shown) return;
    shown->setText("");
    UITextInputDriver::typeText(shown, text);
    shown->resignFirstResponder();
}

// The outcome of tapping the login screen's main button: signed in, an alert,
// a refusal the screen shows nothing of (the loader stops, nobody is signed
// in; `refusal` gets the service's words from the log), or no answer at all.
enum class Answer { SignedIn, Alert, Refused, NoAnswer };

Answer submit(const DrivloAppDelegate& app, LoginViewController& login, std::string& refusal) {
    SystemLog::startCapture();
    UITouchDriver::tapView(login.loginButton_.lock());
    const auto refused = [&login] {
        return login.loaderView_ && !login.loaderView_->isLoading() && !FIRAuth::auth().currentUser();
    };
    const bool answered = waitForAnswer(
        [&app, &refused] { return app.rootController()->tabBarController() || shownAlert() || refused(); });
    const auto lines = SystemLog::captured();
    SystemLog::stopCapture();
    if (!answered) return Answer::NoAnswer;
    if (shownAlert()) return Answer::Alert;
    if (app.rootController()->tabBarController() || !refused()) return Answer::SignedIn;
    refusal = "the authentication service refused it";
    for (const auto& line : lines)
        if (line.rfind(kSignUpRefused, 0) == 0) refusal += ": " + line.substr(std::string(kSignUpRefused).size());
    return Answer::Refused;
}

std::string alertText(const std::shared_ptr<ZVAlertView>& alert) {
    if (!alert) return "";
    const std::string title = alert->alertLabel() ? alert->alertLabel()->text() : "";
    const std::string message = alert->messageLabel() ? alert->messageLabel()->text() : "";
    return title.empty() ? message : title + ": " + message;
}

// The alert's one button (its Ok).
void closeAlert(const std::shared_ptr<ZVAlertView>& alert) {
    for (const auto& button : {alert->singleButton(), alert->okButton()})
        if (button && !button->isHidden()) {
            UITouchDriver::tapView(button);
            break;
        }
    settle(1);
}

// Says how the tap on the main button ended; true when the user is in.
bool reportOutcome(Answer answer, const std::string& refusal, const char* done, const char* attempt) {
    switch (answer) {
        case Answer::SignedIn:
            std::printf("%s as %s\n", done, kEmail);
            return true;
        case Answer::Refused:
            std::fprintf(stderr, "%s %s failed: %s\n", attempt, kEmail, TerminalText::escaped(refusal).c_str());
            return false;
        case Answer::NoAnswer:
            std::fprintf(stderr, "%s %s failed: the authentication service did not answer within %lld s.\n", attempt,
                         kEmail, static_cast<long long>(kAnswerWait.count()));
            return false;
        case Answer::Alert:
            break;
    }
    std::fprintf(stderr, "%s %s failed: %s\n", attempt, kEmail, alertText(shownAlert()).c_str());
    return false;
}

// At the login screen: the user types a name, the e-mail and a password and
// taps Create Account. When the service already knows the address, the user
// closes its alert, switches to Sign In and signs in with the same password.
bool signUpOrSignIn(const DrivloAppDelegate& app, LoginViewController& login) {
    typeInto(login.nameTextField_, kName);
    typeInto(login.emailTextField_, kEmail);
    typeInto(login.passwordTextField_, kPassword);
    std::string refusal;
    const Answer signUp = submit(app, login, refusal);
    auto alert = shownAlert();
    const bool known = signUp == Answer::Alert &&
                       alertText(alert) == "Warning: " + SignInMessages::signUpMessage(kSignInCodeEmailInUse);
    if (!known) return reportOutcome(signUp, refusal, "Signed up", "Signing up");
    closeAlert(alert);
    UITouchDriver::tapView(login.loginButtonSmall_.lock());
    settle(1);
    typeInto(login.emailTextField_, kEmail);
    typeInto(login.passwordTextField_, kPassword);
    const Answer signIn = submit(app, login, refusal);
    return reportOutcome(signIn, refusal, "Signed in", "Signing in");
}
}  // namespace

bool waitForAnswer(const std::function<bool()>& answered, std::chrono::steady_clock::duration wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        settle(0);
        if (answered()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

namespace Commands {
void watchPermissions() {
    LocationService::shared().setAuthorizationRequestObserver([] { std::puts("Permission asked: location, always"); });
}

bool passStartUp(DrivloAppDelegate& app) {
    settle(1);
    if (UNUserNotificationCenter::currentNotificationCenter().requestedAuthorizationOptions() != 0)
        std::puts("Permission asked: notifications (badge, sound, alert)");
    auto onboarding =
        std::dynamic_pointer_cast<OnboardingViewController>(app.rootController()->presentedViewController());
    if (onboarding) {
        waitForPages(*onboarding);
        passPages(onboarding);
        auto login = std::dynamic_pointer_cast<LoginViewController>(onboarding->presentedViewController());
        if (!login) {
            std::fputs("Onboarding did not open the login screen.\n", stderr);
            return false;
        }
        printScreen(login);
        if (!signUpOrSignIn(app, *login)) return false;
        settle(1);
    }
    printSelectedTab(app);
    return true;
}
}  // namespace Commands
