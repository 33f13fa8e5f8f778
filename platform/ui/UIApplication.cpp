#include "platform/ui/UIApplication.h"

#include <algorithm>

#include "platform/ui/UIScreen.h"

UIApplication& UIApplication::sharedApplication() {
    static UIApplication application;
    return application;
}

void UIApplication::resetSharedApplication() {
    // Reset in place: callers may still hold the reference.
    UIApplication& app = sharedApplication();
    app.windows_.clear();
    app.mainScene_ = std::make_shared<UIWindowScene>();
    UIScreen::mainScreen().reset();
}

void UIApplication::registerWindow(const std::shared_ptr<UIWindow>& window) {
    std::erase_if(windows_, [](const std::weak_ptr<UIWindow>& w) { return w.expired(); });
    windows_.push_back(window);
}

std::vector<std::shared_ptr<UIWindow>> UIApplication::windows() const {
    std::vector<std::shared_ptr<UIWindow>> live;
    for (const auto& weak : windows_)
        if (auto window = weak.lock()) live.push_back(std::move(window));
    return live;
}

std::shared_ptr<UIWindow> UIApplication::keyWindow() const {
    for (const auto& weak : windows_)
        if (auto window = weak.lock(); window && window->isKeyWindow()) return window;
    return nullptr;
}
