#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NSDate.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIApplicationDelegate.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIWindow.h"
#include "shell/controls/ZVParentViewController.h"
#include "tests/store/StoreFixture.h"
#include "tests/support/ScreenKit.h"

class UIImage;

// The catalogue's screens on the shared screen kit: image resources in place,
// a ZVParentViewController at the bottom of the navigation stack (the screens
// present from it), and the catalogue's own reading of what is shown.
class CatalogScreenTest : public ScreenTestOn<StoreTest> {
protected:
    void SetUp() override;

    // Runs the main loop past every opening and closing animation, then lays
    // out the windows (tables realise their rows when laid out).
    void settle(double seconds = 2.0);
    std::shared_ptr<ZVParentViewController> screen() const { return screen_; }

    // The popups of class T lying in the window, back to front.
    template <class T>
    std::vector<std::shared_ptr<T>> popups() const {
        return screen::findAll<T>(window());
    }
    template <class T>
    std::shared_ptr<T> popup() const {
        auto found = popups<T>();
        return found.empty() ? nullptr : found.back();
    }
    static std::shared_ptr<UIButton> button(const std::shared_ptr<UIView>& root, const std::string& title) {
        return screen::button(root, title);
    }
    static std::shared_ptr<UILabel> label(const std::shared_ptr<UIView>& root, const std::string& text) {
        return screen::label(root, text);
    }
    // The visible label texts under `root` in reading order (top to bottom, then left to right).
    static std::vector<std::string> labelTexts(const std::shared_ptr<UIView>& root);
    void tap(const std::shared_ptr<UIView>& view);
    void tapButton(const std::shared_ptr<UIView>& root, const std::string& title);
    void tapRow(const std::shared_ptr<UITableView>& table, long row, long section = 0);
    // Spins the open date sheet to `date`, then taps Save (or Cancel).
    void pickDate(NSDate date, bool save = true);
    // Taps into the field, empties it and types the text.
    void type(const std::shared_ptr<UITextField>& field, const std::string& text);

    // The root controllers of the windows and what they and their children present.
    static std::vector<std::shared_ptr<UIViewController>> presentedControllers();
    // The last presented controller of class T, or nullptr.
    template <class T>
    static std::shared_ptr<T> presented() {
        std::shared_ptr<T> match;
        for (const auto& controller : presentedControllers())
            if (auto found = std::dynamic_pointer_cast<T>(controller)) match = found;
        return match;
    }
    // Taps the action of the alert shown now; false when there is none.
    bool answerAlert(const std::string& action);

    // A real photo: a PNG file of that size written in the container, decoded again.
    std::shared_ptr<UIImage> photo(int width, int height);
    // The files of a Documents folder.
    std::vector<std::string> filesIn(const std::string& folder) const;
    void render(const std::string& name = "") { screen::render(name); }

    static std::string nameOf(const std::shared_ptr<UIImage>& image);

private:
    std::shared_ptr<ZVParentViewController> screen_;
    int photos_ = 0;
};
