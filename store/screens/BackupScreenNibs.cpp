/*
 * Builds the views of the three backup screens in code and registers a builder for each under its
 * screen's name. A builder takes the owner that is loading, lays out panels, texts and buttons
 * from shared helpers, stores the outlets in the owner and returns the root view as the first
 * object. The owner must already be held by a shared_ptr, because the builders call
 * shared_from_this on it. Sizes are computed once from the screen bounds at load time.
 */
#include "store/screens/BackupScreenNibs.h"

#include <mutex>
#include <string>

#include "platform/graphics/UIFont.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationBar.h"
#include "store/AppConstants.h"
#include "store/screens/BackupRestoreViewCtrl.h"
#include "store/screens/EmailBackupViewCtrl.h"
#include "store/screens/UndoRestoreViewCtrl.h"

namespace {
constexpr CGFloat kMargin = 15;
constexpr CGFloat kGap = 20;
constexpr CGFloat kButtonHeight = 44;

std::shared_ptr<UIView> screenView() {
    // The application's width: the page column in the split layout.
    auto view = std::make_shared<UIView>(AppConstants::appScreenBounds());
    view->setBackgroundColor(AppConstants::app_background_color());
    return view;
}

// Below the status and navigation bars, whatever the status bar's height.
CGFloat contentTop() { return AppConstants::statusBarHeight() + UINavigationBar::kHeight + 10; }

// Leaves one margin on each side: a screen 320 wide gives a panel of 320 - 2 * 15 = 290.
CGFloat panelWidth(const UIView& screen) { return screen.bounds().size.width - 2 * kMargin; }

// The screen keeps the panel as a subview, which is why owners can hold their panels weakly. The
// caller picks a height that fits the content, since nothing here measures it.
std::shared_ptr<UIView> addPanel(UIView& screen, CGFloat y, CGFloat height) {
    auto panel = std::make_shared<UIView>(CGRectMake(kMargin, y, panelWidth(screen), height));
    panel->setBackgroundColor(UIColor::whiteColor());
    screen.addSubview(panel);
    return panel;
}

// A heading and a wrapped text down the panel; returns where the text ends.
CGFloat addTexts(UIView& panel, const std::string& heading, const std::string& text, CGFloat textHeight) {
    // The inset is taken from the panel's own width, so a panel of 290 leaves 260 for the labels.
    const CGFloat width = panel.bounds().size.width - 2 * kMargin;
    auto title = std::make_shared<UILabel>(CGRectMake(kMargin, kMargin, width, 24));
    title->setText(heading);
    title->setFont(UIFont::fontWithName("Avenir-Heavy", 17));
    title->setTextColor(AppConstants::app_tablecell_text_color());
    panel.addSubview(title);
    // The heading ends at 15 + 24 = 39 and the body starts at 45, which leaves 6 points between
    // them.
    auto body = std::make_shared<UILabel>(CGRectMake(kMargin, kMargin + 30, width, textHeight));
    body->setText(text);
    // Zero lines means no limit, so the text wraps. It still has only textHeight to fill, and
    // longer wording needs a larger value from the caller.
    body->setNumberOfLines(0);
    body->setFont(UIFont::fontWithName("Avenir-Medium", 14));
    body->setTextColor(AppConstants::app_tablecell_detail_text_color());
    panel.addSubview(body);
    return kMargin + 30 + textHeight;
}

// Adds a full-width button without an action; the caller attaches one to the returned button. Its
// y counts from the top of the panel, as does the value addTexts returns.
std::shared_ptr<UIButton> addButton(UIView& panel, CGFloat y, const std::string& title) {
    auto button = std::make_shared<UIButton>(
        CGRectMake(kMargin, y, panel.bounds().size.width - 2 * kMargin, kButtonHeight));
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    button->titleLabel()->setFont(UIFont::fontWithName("Avenir-Heavy", 16));
    button->setBackgroundColor(AppConstants::app_theme_color());
    button->layer()->setCornerRadius(5);
    panel.addSubview(button);
    return button;
}

// Gives button handlers a reference that does not keep the screen alive. The screen owns its view
// and the view owns the button, so a strong capture would close a cycle and the screen would never
// be freed.
template <class Owner>
std::weak_ptr<Owner> weakOwner(Owner& owner) {
    return std::static_pointer_cast<Owner>(owner.shared_from_this());
}

NibRegistry::Objects backupRestoreList(BackupRestoreViewCtrl& owner) {
    auto view = screenView();
    const CGFloat top = contentTop();
    // The table fills what is left under the bars: its height gives up the top offset and one
    // bottom margin, so it ends 15 points above the screen's edge.
    auto table = std::make_shared<UITableView>(
        CGRectMake(kMargin, top, panelWidth(*view), view->bounds().size.height - top - kMargin),
        UITableViewStyleGrouped);
    // The controller serves as both data source and delegate, so it answers for the rows and for
    // the taps on them.
    auto self = std::static_pointer_cast<BackupRestoreViewCtrl>(owner.shared_from_this());
    table->setDataSource(self);
    table->setDelegate(self);
    view->addSubview(table);
    owner.tableView = table;
    return {view};
}

NibRegistry::Objects emailBackupScreen(EmailBackupViewCtrl& owner) {
    auto view = screenView();
    const CGFloat top = contentTop();
    auto backup = addPanel(*view, top, 200);
    CGFloat y = addTexts(*backup, "Backup your trips",
                         "All your trips are packed into one backup file and attached to an email, which you can "
                         "send to yourself and keep.",
                         80);
    // The texts end at 15 + 30 + 80 = 125, so the button runs from 135 to 179 and stays inside the
    // panel's 200 points.
    auto button = addButton(*backup, y + 10, "Backup Now");
    auto weak = weakOwner(owner);
    button->addTarget(UIControlEventTouchUpInside, [weak](const std::shared_ptr<UIControl>& sender) {
        // The lock keeps the screen alive for the length of the tap; if the screen is already
        // gone, the tap does nothing.
        if (auto screen = weak.lock()) screen->backupBtnTapped(sender);
    });

    // The second panel starts one gap below the first, so the 200 here must follow the first
    // panel's height. Its texts end at 15 + 30 + 130 = 175 of 190.
    auto restore = addPanel(*view, top + 200 + kGap, 190);
    addTexts(*restore, "Restore a backup",
             "Open the backup email on this device and tap the attached Drivlo.dlb file, then open it with Drivlo. "
             "Restoring replaces all the trips in the App with the trips of the backup.",
             130);

    owner.backupContainerView_ = backup;
    owner.restoreContainerView_ = restore;
    return {view};
}

NibRegistry::Objects undoRestoreScreen(UndoRestoreViewCtrl& owner) {
    auto view = screenView();
    auto panel = addPanel(*view, contentTop(), 200);
    CGFloat y = addTexts(*panel, "Undo the last restore",
                         "Removes the trips of the last restore and brings back the trips that were in the App "
                         "before it.",
                         80);
    auto button = addButton(*panel, y + 10, "Undo Restore");
    auto weak = weakOwner(owner);
    button->addTarget(UIControlEventTouchUpInside, [weak](const std::shared_ptr<UIControl>& sender) {
        if (auto screen = weak.lock()) screen->undoLastRestoreButtonTapped(sender);
    });
    owner.undoRestoreContainerView_ = panel;
    return {view};
}
}  // namespace

// Each screen calls this from its loadView, so whichever opens first does the work. The once flag
// keeps later or simultaneous calls from registering again.
void registerBackupScreenNibs() {
    static std::once_flag once;
    std::call_once(once, [] {
        NibRegistry::registerNib<BackupRestoreViewCtrl>("BackupRestoreViewCtrl", backupRestoreList);
        NibRegistry::registerNib<EmailBackupViewCtrl>("EmailBackupViewCtrl", emailBackupScreen);
        NibRegistry::registerNib<UndoRestoreViewCtrl>("UndoRestoreViewCtrl", undoRestoreScreen);
    });
}
