#include "platform/ui/UIWindow.h"

#include "platform/ui/UIApplication.h"

std::shared_ptr<UIWindow> UIWindow::create(CGRect frame) {
    UIApplication& app = UIApplication::sharedApplication();
    auto window = std::make_shared<UIWindow>(Token{}, frame, app.mainScene());
    app.registerWindow(window);
    return window;
}

UIWindow::UIWindow(Token, CGRect frame, std::shared_ptr<UIWindowScene> scene)
    : frame_(frame), scene_(std::move(scene)) {}

void UIWindow::makeKeyAndVisible() {
    for (const auto& window : UIApplication::sharedApplication().windows()) window->key_ = false;
    key_ = true;
}
