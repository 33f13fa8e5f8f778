/*
 * Keeps the single AppCentral in a lazily filled slot and walks the window's controllers to find
 * the top one. The mutex covers making and dropping the object, not its fields.
 */
#include "store/AppCentral.h"

#include <mutex>

#include "platform/ui/UIApplication.h"
#include "platform/ui/UIApplicationDelegate.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"

namespace {
std::mutex creation;
std::unique_ptr<AppCentral>& slot() {
    static std::unique_ptr<AppCentral> central;
    return central;
}
}  // namespace

AppCentral& AppCentral::instance() {
    std::lock_guard lock(creation);
    auto& c = slot();
    if (!c) c = std::make_unique<AppCentral>();
    return *c;
}

// References obtained earlier from instance() dangle after this; the next call makes an empty
// object.
void AppCentral::resetInstance() {
    std::lock_guard lock(creation);
    slot().reset();
}

std::shared_ptr<UIViewController> AppCentral::currentTopViewController() const {
    auto delegate = UIApplication::sharedApplication().delegate();
    auto window = delegate ? delegate->window() : nullptr;
    auto top = window ? window->rootViewController() : nullptr;
    while (top && top->presentedViewController()) top = top->presentedViewController();
    // Null when the delegate, window or root is missing.
    return top;
}
