/*
 * Builds the screens of the main interface and wires each to what it needs, so that the screens
 * themselves need not know how the others are made. The history screen gets a callback that opens
 * a trip in the editor and a small delegate that carries the editor's answer back to the list. The
 * settings and onboarding screens receive maker functions from here and call them when they want
 * the screen. Going the other way, the trip screen can be found again from the root controller,
 * whichever layout is up.
 */
#include "app/launch/AppScreens.h"

#include "account/screens/LoginViewController.h"
#include "account/screens/ProfileViewCtrl.h"
#include "app/launch/RootViewCtrl.h"
#include "app/launch/ZovSplitViewCtrl.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UIWindow.h"
#include "reports/screens/ReportViewCtrl.h"
#include "shell/onboarding/LoginViewControllerDelegate.h"
#include "shell/settings/SettingsViewCtrl.h"
#include "store/AppConstants.h"
#include "trips/editor/TripDetailsView.h"
#include "trips/history/HistoryViewController.h"
#include "trips/screen/TripViewCtrl.h"

namespace {
// The editor answers whoever opened it; a trip opened from the list goes back
// to the list, which finds the trip by its identifier.
class EditorAnswerToList : public TripDetailsViewDelegate {
public:
    explicit EditorAnswerToList(std::weak_ptr<HistoryViewController> list) : list_(std::move(list)) {}
    // A list that is already gone counts as "not added", so the caller gets false rather than a
    // call on a dead screen.
    bool didTripAdded(const std::shared_ptr<TripDataEx>& trip) override {
        auto list = list_.lock();
        return list && list->didTripAdded(trip);
    }
    void didTripUpdated(const std::shared_ptr<TripDataEx>& trip) override {
        if (auto list = list_.lock()) list->didTripUpdated(trip);
    }

private:
    // Weak, because the list holds the opener and the opener holds this object; an owning pointer
    // would close the ring and none of the three would be freed.
    std::weak_ptr<HistoryViewController> list_;
};
}  // namespace

namespace AppScreens {
std::shared_ptr<UIViewController> makeTripScreen() { return std::make_shared<TripViewCtrl>(); }

std::shared_ptr<UIViewController> makeHistoryScreen() {
    auto history = std::make_shared<HistoryViewController>();
    // The list keeps the opener, the opener keeps the answer, the answer only
    // looks at the list: no cycle.
    auto answer = std::make_shared<EditorAnswerToList>(history);
    // One answer object serves every editor opened from this list, and it lives as long as the
    // opener does.
    history->setTripOpener([answer](const std::shared_ptr<TripDataEx>& trip,
                                    const std::shared_ptr<HistoryViewController>& list) {
        auto window = AppConstants::keyWindow();
        // The window is looked up at each opening, not when the screen is made; without a key
        // window the tap does nothing.
        if (!window) return;
        auto editor = TripDetailsView::create(window->bounds());
        editor->setDelegate(answer);
        editor->setIsEdit(true);
        editor->setTripDataEx(trip);
        editor->setParentViewCtrl(list);
        // The editor goes on screen last, once its delegate, edit mode, trip and parent are set.
        window->addSubview(editor);
    });
    return history;
}

std::shared_ptr<UIViewController> makeProfileScreen() { return std::make_shared<ProfileViewCtrl>(); }

std::shared_ptr<UIViewController> makeLoginScreen(std::weak_ptr<LoginViewControllerDelegate> delegate,
                                                  std::shared_ptr<ZVFIRAuthentication> auth,
                                                  std::shared_ptr<Authorization> authorize) {
    auto login = std::make_shared<LoginViewController>();
    login->setTitle("Login");
    login->setAuth_(std::move(auth));
    login->setAuthorize_(std::move(authorize));
    // The root is read from the key window at this moment; with no key window the login screen's
    // root stays as it was constructed.
    if (auto window = AppConstants::keyWindow()) login->setRootViewCtrl_(window->rootViewController());
    login->setLoginVcDelegate_(std::move(delegate));
    return login;
}

std::shared_ptr<UIViewController> makeReportsScreen() {
    auto reports = std::make_shared<ReportViewCtrl>();
    reports->setTitle("Reports");
    return reports;
}

std::shared_ptr<UIViewController> makeSettingsScreen() {
    auto settings = std::make_shared<SettingsViewCtrl>();
    settings->setTitle("Settings");
    // Hands over the function, not a screen, so no profile screen is made along with the settings.
    settings->profileScreenMaker_ = makeProfileScreen;
    return settings;
}

// The tab bar is tried first; if it is missing or has no pages, the split view's page 0 is used
// instead.
std::shared_ptr<TripViewCtrl> tripScreenOf(const RootViewCtrl& root) {
    std::shared_ptr<UIViewController> first;
    if (const auto& tabs = root.tabBarController(); tabs && !tabs->viewControllers().empty())
        first = tabs->viewControllers().front();
    else if (const auto& split = root.splitViewCtrl())
        first = split->pageAt(0);
    if (!first) return nullptr;
    // Takes the bottom of the navigation stack, not the top, so the trip screen is found even with
    // other screens pushed over it. An empty stack gives null, which the cast below passes on.
    if (auto navigation = std::dynamic_pointer_cast<UINavigationController>(first))
        first = navigation->viewControllers().empty() ? nullptr : navigation->viewControllers().front();
    return std::dynamic_pointer_cast<TripViewCtrl>(first);
}
}  // namespace AppScreens
