#pragma once
#include <memory>

class UIWindow;
class UNUserNotificationCenterDelegate;
class EnableLocationServicesView;
class EnableBackgroundServiceView;

// The start-up of the shared screen parts (error registry, the common look,
// keyboard warm-up, the audio category, the "No Internet" banner) and the permission checks that run each time the
// application returns to the foreground. Start-up keeps the one it makes.
class AppSettingsInitializer {
public:
    explicit AppSettingsInitializer(std::shared_ptr<UIWindow> window);

    // Start-up step 5.
    void initialize();
    // Brings up the keyboard once, hidden, so the first one the user opens comes without delay.
    void solveKeyboardLagProblem();
    // Makes `delegate` the notification centre's delegate and asks for badge,
    // sound and alert; a refusal is logged.
    void checkIfNotificationEnabled(const std::shared_ptr<UNUserNotificationCenterDelegate>& delegate);
    // Shows the background-refresh overlay while refresh is off, removes the last one otherwise.
    void checkBackgroundRefresh();
    bool checkIfBackgroundRefreshEnabled() const;
    void createEnableBackgroundServiceView();
    // Shows the location overlay while permission is denied or only while in
    // use, removes the last one otherwise.
    void checkLocationService();
    void createEnableLocationServiceView();
    // The same pair in the same order as the delegate's foreground hook.
    void applicationWillEnterForeground();

    // Diagnostics for a developer; the application never calls them.
    // Asks for the camera while nobody has decided (logging the answer), then
    // for alerts alone; a refusal of alerts logs "Something went wrong".
    void grantCameraPermission();
    // Logs every installed font family with the list of its fonts' names.
    void checkFontsInApp();

    const std::shared_ptr<EnableLocationServicesView>& enableLocServicesView() const { return enableLocServicesView_; }
    const std::shared_ptr<EnableBackgroundServiceView>& enableBackgroundRefreshView() const {
        return enableBackgroundRefreshView_;
    }

private:
    std::shared_ptr<UIWindow> window_;
    std::shared_ptr<EnableLocationServicesView> enableLocServicesView_;
    std::shared_ptr<EnableBackgroundServiceView> enableBackgroundRefreshView_;
};
