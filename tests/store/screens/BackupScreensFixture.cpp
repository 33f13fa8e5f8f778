#include "tests/store/screens/BackupScreensFixture.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIScreen.h"

void BackupScreensTest::SetUp() {
    store_ = std::make_unique<ScreenStore>();
    window_ = UIWindow::create(UIScreen::mainScreen().bounds());
    auto delegate = std::make_shared<WindowDelegate>();
    delegate->window_ = window_;
    UIApplication::sharedApplication().setDelegate(delegate);
    root_ = std::make_shared<RecordingRoot>();
    root_->setViewControllers({std::make_shared<UIViewController>()}, false);
    window_->setRootViewController(root_);
    window_->makeKeyAndVisible();
}

void BackupScreensTest::TearDown() {
    settle();
    UIApplication::sharedApplication().setDelegate(nullptr);
    list_.reset();
    root_.reset();
    window_.reset();
    store_.reset();
}

void BackupScreensTest::openList() {
    list_ = std::make_shared<BackupRestoreViewCtrl>();
    list_->setTitle("Backup / Restore");
    root_->pushViewController(list_, true);
    settle();
}

void BackupScreensTest::settle() { RunLoop::main().advance(2.0); }

std::shared_ptr<UIButton> BackupScreensTest::findButton(const std::shared_ptr<UIView>& view,
                                                        const std::string& title) {
    if (auto button = std::dynamic_pointer_cast<UIButton>(view);
        button && button->titleForState(UIControlStateNormal) == title)
        return button;
    for (const auto& child : view->subviews())
        if (auto found = findButton(child, title)) return found;
    return nullptr;
}

void BackupScreensTest::tapBack(const std::shared_ptr<UIViewController>& screen) {
    auto item = screen->navigationItem()->leftBarButtonItem();
    ASSERT_NE(item, nullptr);
    auto button = std::dynamic_pointer_cast<UIControl>(item->customView());
    ASSERT_NE(button, nullptr);
    button->sendActionsForControlEvents(UIControlEventTouchUpInside);
    settle();
}
