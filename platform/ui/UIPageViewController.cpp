/*
 * Fills the controller's view with a scroll view and shows the first of the given controllers in
 * it. Direction and animation flag are ignored: the pages are swapped in one step.
 */
#include "platform/ui/UIPageViewController.h"

#include "platform/foundation/Dispatch.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIScrollView.h"

void UIPageViewController::loadView() {
    auto view = std::make_shared<UIView>(UIScreen::mainScreen().bounds());
    scrollView_ = std::make_shared<UIScrollView>(view->bounds());
    view->addSubview(scrollView_);
    setView(view);
}

void UIPageViewController::setViewControllers(const std::vector<std::shared_ptr<UIViewController>>& controllers,
                                              UIPageViewControllerNavigationDirection, bool,
                                              std::function<void(bool)> completion) {
    // The page goes into scrollView_, which loadView creates, so the view must exist first.
    loadViewIfNeeded();
    for (const auto& old : pages_) {
        old->view()->removeFromSuperview();
        old->removeFromParentViewController();
    }
    // The whole list is kept, but only its front is added; an empty list leaves the scroll view
    // bare.
    pages_ = controllers;
    if (!pages_.empty()) {
        const auto& page = pages_.front();
        addChildViewController(page);
        page->view()->setFrame(scrollView_->bounds());
        scrollView_->addSubview(page->view());
        page->didMoveToParentViewController(shared_from_this());
    }
    if (completion) dispatch_async_main([completion] { completion(true); });
}
