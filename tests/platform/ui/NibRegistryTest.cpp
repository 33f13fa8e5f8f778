/*
 * Checks that a registered builder can stand in for an interface file: loading by name runs it on
 * an owner, which gets its outlets and actions, and returns the top-level objects. SamplePopupView
 * is such an owner, and its setup() takes the last object as its backdrop. The popup holds the
 * backdrop strongly and the views inside it weakly, so closing the popup frees the lot. The error
 * test covers unknown names, owners of the wrong type and empty builders.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui/NibRegistry.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UITouchDriver.h"
#include "platform/ui/UIWindow.h"
#include "tests/support/TestEnvironment.h"

namespace {
// A popup in the system's style: the file gives it a backdrop (the last
// top-level object) holding a panel and a button wired to the popup.
class SamplePopupView : public UIView {
public:
    using UIView::UIView;
    // Objects other than the last are let go when this returns. The backdrop is resized to the
    // popup's own size, at its origin, whatever size the builder gave it.
    void setup() {
        auto objects = NibRegistry::loadNibNamed("SamplePopupView", this);
        bgView_ = objects.back();
        bgView_->setFrame(CGRectMake(0, 0, frame().size.width, frame().size.height));
        addSubview(bgView_);
    }
    void okTapped(const std::shared_ptr<UIControl>& sender) { taps.push_back(sender->tag()); }

    std::shared_ptr<UIView> bgView_;
    // Weak, because the backdrop's view tree already owns the panel and the button; these outlets
    // live only as long as it does.
    std::weak_ptr<UIView> popupView_;
    std::weak_ptr<UIControl> okButton_;
    std::vector<long> taps;
};

// Each test calls this itself, so neither depends on the other having run.
void registerSamplePopup() {
    NibRegistry::registerNib<SamplePopupView>("SamplePopupView", [](SamplePopupView& owner) {
        auto stray = std::make_shared<UIView>();
        auto backdrop = std::make_shared<UIView>(CGRectMake(0, 0, 390, 844));
        auto panel = std::make_shared<UIView>(CGRectMake(20, 300, 350, 200));
        auto ok = std::make_shared<UIControl>(CGRectMake(100, 150, 150, 40));
        ok->setTag(1);
        backdrop->addSubview(panel);
        panel->addSubview(ok);
        owner.popupView_ = panel;
        owner.okButton_ = ok;
        // A plain pointer is enough because the button can't outlive the popup in this tree. A
        // shared one would close a loop from popup to backdrop to button to handler and back, and
        // none of them would be freed.
        SamplePopupView* target = &owner;  // the popup owns the button through its backdrop
        ok->addTarget(UIControlEventTouchUpInside, [target](const auto& sender) { target->okTapped(sender); });
        // The order matters: setup() takes the last object, and the stray in front shows that it
        // doesn't take the first.
        return NibRegistry::Objects{stray, backdrop};
    });
}
}  // namespace

using NibRegistryTest = DrivloTest;

TEST_F(NibRegistryTest, LoadingBuildsTheViewsAndWiresOutletsAndActions) {
    registerSamplePopup();
    ASSERT_TRUE(NibRegistry::hasNib("SamplePopupView"));
    auto window = UIWindow::create(CGRectMake(0, 0, 390, 844));
    window->makeKeyAndVisible();
    auto popup = std::make_shared<SamplePopupView>(window->bounds());
    popup->setup();
    window->addSubview(popup);

    ASSERT_NE(popup->popupView_.lock(), nullptr);
    EXPECT_EQ(popup->popupView_.lock()->superview(), popup->bgView_);
    EXPECT_EQ(popup->subviews(), (std::vector<std::shared_ptr<UIView>>{popup->bgView_}));
    // The tap goes through the window's view tree, so this also shows that the button can be
    // reached inside the panel and backdrop.
    EXPECT_EQ(UITouchDriver::tapView(popup->okButton_.lock()), popup->okButton_.lock());
    EXPECT_EQ(popup->taps, (std::vector<long>{1}));

    // Each load makes fresh views.
    auto again = std::make_shared<SamplePopupView>(window->bounds());
    again->setup();
    EXPECT_NE(again->bgView_, popup->bgView_);

    // Closing drops the whole file's content with the popup.
    std::weak_ptr<UIView> panel = popup->popupView_;
    // The window and this test each hold the popup, so both must let go before the panel can
    // expire.
    popup->removeFromSuperview();
    popup.reset();
    EXPECT_TRUE(panel.expired());
}

TEST_F(NibRegistryTest, UnknownNamesAndWrongOwnersAreClearErrors) {
    registerSamplePopup();
    // Caught by hand, not with EXPECT_THROW, because the message has to name the missing nib.
    try {
        NibRegistry::loadNibNamed("NoSuchView", nullptr);
        FAIL() << "expected an error";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("NoSuchView"), std::string::npos);
    }
    // A valid view of the wrong class: the builder was registered for SamplePopupView, so the
    // owner's type is checked when loading. A null owner is refused in the same way.
    UIView notAPopup;
    EXPECT_THROW(NibRegistry::loadNibNamed("SamplePopupView", &notAPopup), std::invalid_argument);
    EXPECT_THROW(NibRegistry::loadNibNamed("SamplePopupView", nullptr), std::invalid_argument);
    EXPECT_THROW(NibRegistry::registerNib("Empty", NibRegistry::Builder{}), std::invalid_argument);

    // This builder takes any responder and doesn't use it, so here a null owner is fine.
    NibRegistry::registerNib("Plain", [](UIResponder*) { return NibRegistry::Objects{std::make_shared<UIView>()}; });
    EXPECT_EQ(NibRegistry::loadNibNamed("Plain", nullptr).size(), 1u);
}
