#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include "platform/graphics/UIImage.h"
#include "platform/share/UIActivityViewController.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITextField.h"
#include "platform/web/WKWebView.h"
#include "reports/screens/PDFPreviewViewController.h"
#include "tests/app/walker/WindowApp.h"

namespace {

// The report's preview in the window: its table text is small on a phone's
// width, so a person zooms it as pinching does on a phone.
class PdfPreviewWalkTest : public WindowApp {
protected:
    std::shared_ptr<UINavigationController> reports() const {
        return std::dynamic_pointer_cast<UINavigationController>(tabs()->viewControllers().at(3));
    }
    // Reports, Export, Preview.
    std::shared_ptr<PDFPreviewViewController> openPreview() {
        clickTab(3);
        walker_->click(walker_->shown("Export PDF/CSV Report"));
        walker_->click(walker_->shown("Preview"));
        return std::dynamic_pointer_cast<PDFPreviewViewController>(reports()->topViewController());
    }
    // Where a point of the screen lies on the first page, in the page's own points.
    static CGPoint onPage(const std::shared_ptr<WKWebView>& web, CGPoint point) {
        return web->pageViews().front()->convertPoint_fromView(point, nullptr);
    }
};

TEST_F(PdfPreviewWalkTest, CtrlWheelAndADoubleClickZoomThePreviewWhereThePointerIs) {
    // Pictures of the page as a desktop's dense screen shows them.
    UIScreen::mainScreen().setScale(2);
    auto preview = openPreview();
    ASSERT_NE(preview, nullptr);
    auto web = preview->webView_;
    ASSERT_NE(web, nullptr);
    ASSERT_GE(web->pageCount(), 1);
    auto scroll = web->scrollView();
    const CGRect shown = web->convertRect(web->bounds(), nullptr);
    // Over the mileage table's first rows, left of the middle.
    const CGPoint pointer = CGPointMake(shown.origin.x + shown.size.width * 0.3, shown.origin.y + shown.size.height * 0.17);
    const CGPoint under = onPage(web, pointer);
    const CGFloat pageWidth = web->pageViews().front()->bounds().size.width;
    auto pixelsAcross = [&] {
        auto page = std::dynamic_pointer_cast<UIImageView>(web->pageViews().front());
        return page && page->image() ? page->image()->pixelWidth() : 0;
    };
    EXPECT_EQ(scroll->zoomScale(), 1);
    screen::render("fitted");

    walker_->wheel(pointer, 2, true);
    EXPECT_NEAR(scroll->zoomScale(), 2.25, 1e-9) << "two notches up, each half as large again";
    const CGPoint stays = onPage(web, pointer);
    EXPECT_NEAR(stays.x, under.x, 1);
    EXPECT_NEAR(stays.y, under.y, 1) << "the place under the pointer stays under it";
    EXPECT_GE(pixelsAcross(), std::floor(pageWidth * 2.25)) << "the page drawn afresh at the size shown";
    screen::render("zoomed");

    const CGFloat offset = scroll->contentOffset().y;
    walker_->wheel(pointer, -1);
    EXPECT_GT(scroll->contentOffset().y, offset) << "without Ctrl the wheel scrolls";
    EXPECT_NEAR(scroll->zoomScale(), 2.25, 1e-9);

    walker_->wheel(pointer, -3, true);
    EXPECT_EQ(scroll->zoomScale(), 1) << "down to the page's width, no smaller";

    walker_->doubleClick(pointer);
    EXPECT_NEAR(scroll->zoomScale(), WKWebView::kDoubleTapZoom, 1e-9);
    walker_->doubleClick(pointer);
    EXPECT_EQ(scroll->zoomScale(), 1) << "a second double click goes back";
}

// The preview's share button leaves the preview for the export screen and
// opens the share sheet over it; Escape closes the sheet as its Cancel does and
// leaves the export screen as it was.
TEST_F(PdfPreviewWalkTest, EscapeClosesTheShareSheet) {
    clickTab(3);
    walker_->click(walker_->shown("Export PDF/CSV Report"));
    auto exportScreen = reports()->topViewController();
    // Without a name the report is refused before any sheet opens.
    walker_->click(walker_->shown([](const UIView& view) {
        auto field = dynamic_cast<const UITextField*>(&view);
        return field && field->placeholder() == "Employee Name";
    }));
    walker_->type("Pat Driver");
    walker_->click(walker_->shown("Preview"));
    auto preview = std::dynamic_pointer_cast<PDFPreviewViewController>(reports()->topViewController());
    ASSERT_NE(preview, nullptr);
    // The share button: the bar's image button beside "Email", right of the title.
    auto share = walker_->shown([](const UIView& view) {
        auto button = dynamic_cast<const UIButton*>(&view);
        if (!button || !button->imageForState(UIControlStateNormal)) return false;
        for (auto above = view.superview(); above; above = above->superview())
            if (std::dynamic_pointer_cast<UINavigationBar>(above))
                return view.convertRect(view.bounds(), above).origin.x > above->bounds().size.width / 2;
        return false;
    });
    ASSERT_NE(share, nullptr);
    walker_->click(share);
    screen::settle(1);
    walker_->handle();
    EXPECT_EQ(UIAlertController::frontmostAlert(), nullptr) << "no refusal";
    auto sheet = std::dynamic_pointer_cast<UIActivityViewController>(reports()->presentedViewController());
    ASSERT_NE(sheet, nullptr) << "the share sheet is up";
    ASSERT_NE(walker_->shown("Cancel"), nullptr);
    screen::render("share-sheet");
    walker_->press(SDLK_ESCAPE);
    screen::settle(1);
    walker_->handle();
    EXPECT_EQ(reports()->presentedViewController(), nullptr) << "Escape closed the share sheet";
    EXPECT_EQ(walker_->shown("Cancel"), nullptr);
    EXPECT_EQ(reports()->topViewController(), exportScreen) << "the export screen stays";
    EXPECT_NE(walker_->shown("Send PDF / CSV Report via Email"), nullptr);
    screen::render("after-escape");
}

}  // namespace
