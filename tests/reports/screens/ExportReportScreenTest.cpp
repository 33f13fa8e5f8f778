/*
 * Drives the export screen through taps, typed text and wheel turns, then checks what comes out:
 * the query, the mailed or shared file, the pages of the preview, or an alert. The screen has two
 * forms, one for a year and one for a custom range, with one of them hidden, and most helpers work
 * on the form shown. Whatever the route, a report is first written to a file, and mail, share
 * sheet and preview take it from there. The profile, the mail setting and the outbox belong to the
 * whole process, so the fixture sets up and clears state around each test.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "account/profile/UserProfileData.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/mail/MFMailComposeViewController.h"
#include "platform/mail/MailComposeDriver.h"
#include "platform/mail/MailOutbox.h"
#include "platform/share/ShareSheetDriver.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/PointerTouchInterpreter.h"
#include "platform/ui/UIDatePicker.h"
#include "platform/ui/UISegmentedControl.h"
#include "platform/ui/UISwitch.h"
#include "platform/ui/UITabBar.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UITextInputDriver.h"
#include "platform/ui/UITouchDriver.h"
#include "platform/web/WKWebView.h"
#include "reports/ExportTripData.h"
#include "reports/screens/ExportReportViewCtrl.h"
#include "reports/screens/ReportOptionsView.h"
#include "store/AppConstants.h"
#include "tests/platform/mail/ParsedMail.h"
#include "tests/reports/PdfReader.h"
#include "tests/reports/screens/ReportScreenFixture.h"

namespace {

// The bytes are taken over unchanged, zero bytes included, so searches in the result compare the
// file as it was written.
std::string text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

class ExportReportScreenTest : public ReportScreenTest {
protected:
    void SetUp() override {
        ReportScreenTest::SetUp();
        MFMailComposeViewController::setCanSendMail(true);
        // The form takes its name from the profile, so a test that needs another name sets it
        // before it calls open.
        UserProfileData::instance()->name_ = "Pat Lee";
        addTwoMonthLog();
    }
    void TearDown() override {
        // A test may end with the composer or the share sheet still up, for instance after a
        // failed assertion. Both are closed before the base class tears down what they were shown
        // on.
        if (auto composer = MailComposeDriver::presentedComposer())
            MailComposeDriver::finish(composer, MFMailComposeResultCancelled);
        if (auto sheet = ShareSheetDriver::presentedSheet()) ShareSheetDriver::dismiss(sheet);
        MFMailComposeViewController::resetForTesting();
        ReportScreenTest::TearDown();
    }

    void open() {
        // A second call replaces screen_, so a test that opens several screens leaves the earlier
        // one first, while it still has the pointer.
        screen_ = std::make_shared<ExportReportViewCtrl>();
        push(screen_);
    }
    // The settings table of the form shown.
    std::shared_ptr<ExportTableView> table() const {
        // Each form has a settings table of its own, so rows must be looked up again after a
        // switch between year and range.
        return screen_->dateSegYearView_->isHidden() ? screen_->dateSegRangeView_->expTableView_
                                                     : screen_->dateSegYearView_->expTableView_;
    }
    // Section 0 holds the name, the mileage type and the file format in rows 0 to 2; row 0 of
    // section 1 opens the report options.
    std::shared_ptr<UITableViewCell> row(long r, long section = 0) const {
        return table()->tableView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(r, section));
    }
    std::string value(long r) const {
        // The label is used unchecked, so r must be a row that carries a value: 1 for the type or
        // 2 for the format.
        return std::dynamic_pointer_cast<UILabel>(row(r)->contentView()->viewWithTag(ExportTableView::kValueTag))->text();
    }
    std::shared_ptr<UITextField> nameField() const {
        return std::dynamic_pointer_cast<UITextField>(row(0)->contentView()->viewWithTag(ExportTableView::kFieldTag));
    }
    void typeName(const std::string& name, bool confirm) {
        // The old name is deleted character by character first, since typing would add to it.
        // Without confirm the field is left in editing, as when a user goes straight on to "Send".
        // A failed ASSERT here leaves this helper alone, and the calling test runs on.
        auto field = nameField();
        ASSERT_TRUE(UITextInputDriver::beginEditing(field));
        while (!field->text().empty()) UITextInputDriver::deleteBackward(field);
        UITextInputDriver::typeText(field, name);
        if (confirm) {
            auto done = field->inputAccessoryView();
            ASSERT_NE(done, nullptr);
            // The toolbar's action is called directly, and on the year form, so confirm is meant
            // for tests that have not switched to a range.
            screen_->dateSegYearView_->expTableView_->doneToolbarTapped();
        }
    }
    void tapSend() {
        // The button belongs to the form shown, so the same call serves both periods; settle then
        // gives the composer or the alert time to appear.
        auto form = screen_->dateSegYearView_->isHidden() ? screen_->dateSegRangeView_->emailReportBtnView_
                                                          : screen_->dateSegYearView_->emailReportBtnView_;
        ASSERT_TRUE(tap(form->button_));
        settle();
    }
    void tapSegment(long segment) {
        auto control = screen_->dateSegmentCtrl_;
        // The control has two equal segments, and the tap goes to the middle of one. With segments
        // 150 wide, segment 1 is tapped at x = 150 + 75 = 225, then converted to window
        // coordinates.
        const CGFloat width = control->bounds().size.width / 2;
        UITouchDriver::tap(window_, control->convertPoint(CGPointMake(width * segment + width / 2, 15), nullptr));
        settle();
    }
    // A tap on segment 1 opens the range popup even when that segment is already chosen. "Done"
    // takes the two dates over into the query, while cancelling leaves it as it was.
    void chooseRange(NSDate from, NSDate to) {
        tapSegment(1);
        auto range = popup<CustomRangeView>();
        ASSERT_NE(range, nullptr);
        UITouchDriver::spinDatePicker(range->fromDatePickerView_, from);
        tap(range->toDateView_);
        UITouchDriver::spinDatePicker(range->toDatePickerView_, to);
        ASSERT_TRUE(tap(range->doneButton_));
        settle();
    }
    void openPreview() {
        auto item = screen_->navigationItem()->rightBarButtonItem();
        ASSERT_NE(item, nullptr);
        // The bar item wraps a button as its custom view, so the touch event is sent to that
        // button rather than to the item.
        auto button = std::dynamic_pointer_cast<UIButton>(item->customView());
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->titleForState(UIControlStateNormal), "Preview");
        button->sendActionsForControlEvents(UIControlEventTouchUpInside);
        settle();
    }
    // The alert shown in a window of its own, or nullptr.
    static std::shared_ptr<UIAlertController> alert() {
        // Windows are searched from the front, and in each the chain of presented controllers from
        // its root upwards, so an alert in the frontmost window is found first.
        for (const auto& window : UIApplication::sharedApplication().windowsFrontToBack())
            for (auto c = window->rootViewController(); c; c = c->presentedViewController())
                if (auto found = std::dynamic_pointer_cast<UIAlertController>(c)) return found;
        return nullptr;
    }
    // Sends the open composer's mail and reads it back from the outbox. The result is nullopt when
    // no composer is open or nothing was sent; otherwise it is the newest message, the last in the
    // list.
    std::optional<ParsedMail> sentMail() {
        auto composer = MailComposeDriver::presentedComposer();
        if (!composer) return std::nullopt;
        composer->setToRecipients({"pat@example.com"});  // the report mail starts with no recipient
        MailComposeDriver::finish(composer, MFMailComposeResultSent);
        settle();
        auto messages = MailOutbox::messages();
        return messages.empty() ? std::nullopt : ParsedMail::read(messages.back());
    }

    // A trip every day of January and February: a report of several pages.
    static void addTwoBusyMonths() {
        // Sixty days from 1 January 2024 end on 29 February, as the year is a leap year. Steps of
        // 86400 seconds keep the start at 9:00, because New York does not change its clocks before
        // March.
        for (int day = 0; day < 60; ++day)
            addTrip(localTime(2024, 1, 1, 9).dateByAddingTimeInterval(day * 86400.0), "Business", "16093.44");
    }
    // Null unless a preview is the top screen. The scroll helpers below use the result unchecked,
    // so tests assert it first.
    std::shared_ptr<PDFPreviewViewController> preview() const {
        return std::dynamic_pointer_cast<PDFPreviewViewController>(top());
    }
    // One notch of the mouse wheel over the middle of the preview's page (-1: down).
    void wheel(int direction) {
        auto web = preview()->webView_;
        // The wheel acts at a point of the window, so the middle of the web view is converted from
        // the view's own coordinates.
        const CGPoint middle = web->convertPoint(
            CGPointMake(web->bounds().size.width / 2, web->bounds().size.height / 2), nullptr);
        EXPECT_TRUE(PointerTouchInterpreter::wheel(middle, 0, direction));
        settle(0.1);
    }
    // Turns the wheel until the page stops moving.
    void wheelUntilStopped(int direction) {
        auto scroll = preview()->webView_->scrollView();
        // The start value of -1 makes the wheel turn at least once, even at the top, where the
        // offset is 0. The loop ends after the first notch that leaves the offset unchanged.
        for (CGFloat last = -1; scroll->contentOffset().y != last;) {
            last = scroll->contentOffset().y;
            wheel(direction);
        }
    }
    // The index of the page whose middle is in view, or -1.
    int pageInView() const {
        auto web = preview()->webView_;
        // The bounds of a scroll view begin at its content offset, so this is the visible part in
        // the coordinates of the content and page frames can be compared with it directly.
        const CGRect visible = web->scrollView()->bounds();
        const auto& pages = web->pageViews();
        for (std::size_t i = 0; i < pages.size(); ++i) {
            const CGRect f = pages[i]->frame();
            const CGFloat middle = f.origin.y + f.size.height / 2;
            // A page 800 high at y = 1000 has its middle at 1400 and counts while the visible part
            // includes that height. If two middles are in view, the lower index is returned.
            if (middle >= visible.origin.y && middle <= CGRectGetMaxY(visible)) return static_cast<int>(i);
        }
        return -1;
    }

    // The screen opened last, null until open is called. It lets tests reach the views and the
    // query directly.
    std::shared_ptr<ExportReportViewCtrl> screen_;
};

TEST_F(ExportReportScreenTest, ANewScreenSetsUpThisYearsBusinessPdfForTheProfilesName) {
    open();
    EXPECT_EQ(screen_->title(), "Export Reports");
    const auto& q = *screen_->queryFilter_;
    // The fixture's date is 15 March 2024, hence the year. Both dates are midnights; it is the
    // report that takes in the whole of 31 December, as the next test shows with a late trip.
    EXPECT_EQ(q.fromDate_, localTime(2024, 1, 1));
    EXPECT_EQ(q.toDate_, localTime(2024, 12, 31));
    EXPECT_EQ(q.mileType_, "Business");
    EXPECT_EQ(q.fileType_, "PDF");
    EXPECT_EQ(q.emp_name_, "Pat Lee");
    ASSERT_EQ(q.reportOptionsArr_.size(), 2u);
    EXPECT_FALSE(q.reportOptionsArr_[0]->isSelected_ || q.reportOptionsArr_[1]->isSelected_);
    EXPECT_EQ(screen_->dateSegmentCtrl_->selectedSegmentIndex(), 0);
    EXPECT_EQ(nameField()->text(), "Pat Lee");
    EXPECT_EQ(value(1), "Business");
    EXPECT_EQ(value(2), "PDF");
    EXPECT_TRUE(showsText(screen_->view(), "Send PDF / CSV Report via Email"));
    EXPECT_TRUE(showsText(screen_->view(), "2024"));
    render();
}

TEST_F(ExportReportScreenTest, TheYearIsMailedAsAPdfWithTheSubjectAndHeaderOfItsTwoDays) {
    open();
    // The name differs from the profile's, so finding it in the PDF shows that the edited name is
    // the one reported.
    typeName("Sam Ortiz", true);
    EXPECT_EQ(screen_->queryFilter_->emp_name_, "Sam Ortiz");
    // The trip at 23:30 on the last day of the year belongs to it.
    addTrip(localTime(2024, 12, 31, 23, 30), "Business", "1609.344", "Depot", "Home");
    tapSend();
    auto mail = sentMail();
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->subject, "Drivlo Report - 01-Jan-2024 to 31-Dec-2024");
    EXPECT_EQ(mail->body.substr(0, 6), "Report");
    ASSERT_EQ(mail->attachments.size(), 1u);
    EXPECT_EQ(mail->attachments[0].fileName, "Drivlo Report.pdf");
    EXPECT_EQ(mail->attachments[0].mimeType, "application/pdf");
    // readPdf takes a path, so the attachment is written to a file before its pages are read.
    const auto copy = home() / "mailed.pdf";
    ASSERT_TRUE(NSFileManager::createFileAtPath(copy.string(), mail->attachments[0].content));
    auto pages = readPdf(copy.string());
    ASSERT_FALSE(pages.empty());
    EXPECT_GE(pages[0].count("Sam Ortiz"), 1u);
    EXPECT_GE(pages[0].count("01-Jan-2024 to 31-Dec-2024"), 1u);
    // The period in the header already names this day once, so a second match has to come from a
    // trip's row.
    EXPECT_GE(pages[0].count("31-Dec-2024"), 2u) << "the late trip of the last day is listed";
    // The log has a Medical trip in February, inside the year, so its absence shows the type
    // filter at work.
    EXPECT_EQ(pages[0].count("Medical"), 0u) << "only Business trips";
}

TEST_F(ExportReportScreenTest, ACustomRangeIsSharedAsCsvWithTheChosenTypeAndColumns) {
    open();
    // February holds one Business trip, on the 5th, and one Medical trip, on the 20th, so the type
    // chosen below decides which of them appears.
    chooseRange(localTime(2024, 2, 1, 9), localTime(2024, 2, 29, 9));
    EXPECT_FALSE(screen_->dateSegRangeView_->isHidden());
    EXPECT_TRUE(screen_->dateSegYearView_->isHidden());
    EXPECT_EQ(screen_->dateSegRangeView_->dateRangeView_->dateLabel_->text(), "01-Feb-2024 to 29-Feb-2024");

    // Type through its picker, format through the switch, a column through the options.
    ASSERT_TRUE(UITouchDriver::tapRow(table()->tableView, NSIndexPath::indexPathForRow(1, 0)));
    auto types = popup<ExportMileageListView>();
    ASSERT_NE(types, nullptr);
    // Row 2 of the list is Medical, as the form's value confirms after "Done".
    UITouchDriver::tapRow(types->tableView, NSIndexPath::indexPathForRow(2, 0));
    tap(types->doneButton_);
    settle();
    EXPECT_EQ(value(1), "Medical");
    auto formatSwitch = std::dynamic_pointer_cast<UISwitch>(row(2)->accessoryView());
    ASSERT_NE(formatSwitch, nullptr);
    // The format starts as PDF, so one tap on the switch makes it CSV.
    ASSERT_TRUE(tap(formatSwitch));
    EXPECT_EQ(value(2), "CSV");
    ASSERT_TRUE(UITouchDriver::tapRow(table()->tableView, NSIndexPath::indexPathForRow(0, 1)));
    auto options = popup<ReportOptionsView>();
    ASSERT_NE(options, nullptr);
    settle();
    // Row 0 is the vehicle column, the same position it has in the query's options.
    UITouchDriver::tapRow(options->tableView_.lock(), NSIndexPath::indexPathForRow(0, 0));
    tap(button(options, "Done"));
    settle();
    render("form");

    // The preview shows the CSV written for it, as text; no PDF is written.
    openPreview();
    auto preview = std::dynamic_pointer_cast<PDFPreviewViewController>(top());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->title(), "CSV Report");
    EXPECT_TRUE(preview->emailItem_->isEnabled());
    ASSERT_NE(preview->webView_, nullptr);
    EXPECT_EQ(preview->webView_->URL(), AppConstants::getCSVFileName());
    // pageCount counts PDF pages, so it stays 0 for a CSV although pageViews holds blocks of text.
    EXPECT_EQ(preview->webView_->pageCount(), 0);
    EXPECT_FALSE(std::filesystem::exists(AppConstants::getPDFFileName()));
    std::string shown;
    // The text is spread over several labels; joining them lets the searches below work whichever
    // block a line is in.
    for (const auto& block : preview->webView_->pageViews())
        if (auto label = std::dynamic_pointer_cast<UILabel>(block)) shown += label->text() + "\n";
    EXPECT_NE(shown.find("Pat Lee"), std::string::npos) << shown;
    // The quotes make this match a cell of a trip's row: the dates of the period in the header
    // stand without quotes.
    EXPECT_NE(shown.find("\"20-Feb-2024\""), std::string::npos) << shown;
    render("preview");
    ASSERT_TRUE(UITouchDriver::tapBarButtonItem(preview->shareItem_));
    settle();
    EXPECT_EQ(top(), screen_) << "the preview went back to the form";
    auto sheet = ShareSheetDriver::presentedSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->valueForKey("subject"), "Drivlo Report - 01-Feb-2024 to 29-Feb-2024");
    EXPECT_FALSE(ShareSheetDriver::perform(sheet, UIActivityTypeCopyToPasteboard)) << "excluded";
    const auto temporary = Container::temporaryDirectory() / "Drivlo Report.csv";
    // The excluded activity just refused must not count as a completed share, so the copy is still
    // there for the next one.
    EXPECT_TRUE(std::filesystem::exists(temporary));
    ASSERT_TRUE(ShareSheetDriver::perform(sheet, UIActivityTypeSaveToFiles));
    settle();
    EXPECT_FALSE(std::filesystem::exists(temporary)) << "a completed share removes the copy";
    auto shared = NSFileManager::contentsAtPath((ShareSheetDriver::sharedDirectory() / "Drivlo Report.csv").string());
    ASSERT_TRUE(shared);
    const std::string csv = text(*shared);
    EXPECT_NE(csv.find(", Duration:, 01-Feb-2024 to 29-Feb-2024"), std::string::npos) << csv;
    EXPECT_NE(csv.find(", Purpose:, Medical"), std::string::npos);
    EXPECT_NE(csv.find("\"20-Feb-2024\""), std::string::npos) << "the Medical trip of February";
    EXPECT_EQ(csv.find("\"05-Feb-2024\""), std::string::npos) << "no Business trip";
    EXPECT_NE(csv.find("\"Vehicle\""), std::string::npos) << "the vehicle column";
}

TEST_F(ExportReportScreenTest, ThePreviewScrollsThroughEveryPageAtTheWindowsWidth) {
    addTwoBusyMonths();
    // Under the tab bar, as in the application.
    auto tabs = std::make_shared<UITabBarController>();
    tabs->setViewControllers({root_});
    // The tab controller becomes the window's root before the screen opens, so the preview is laid
    // out above the tab bar from the start.
    window_->setRootViewController(tabs);
    settle();
    open();
    openPreview();
    ASSERT_NE(preview(), nullptr);
    EXPECT_EQ(preview()->title(), "PDF Report");
    const auto titleColour = preview()->navigationController()->navigationBar()->titleTextAttributes().find(
        NSForegroundColorAttributeName);
    ASSERT_NE(titleColour, preview()->navigationController()->navigationBar()->titleTextAttributes().end());
    const auto colour = std::get<std::shared_ptr<UIColor>>(titleColour->second);
    const auto theme = AppConstants::app_theme_color();
    EXPECT_TRUE(colour->red() == theme->red() && colour->green() == theme->green() && colour->blue() == theme->blue());
    auto web = preview()->webView_;
    ASSERT_NE(web, nullptr);
    const int pages = web->pageCount();
    ASSERT_GE(pages, 3) << "sixty trips fill several pages";
    // Each page has a view whether it is drawn or not, which lets the full height scroll while far
    // pages hold no picture.
    ASSERT_EQ(web->pageViews().size(), static_cast<std::size_t>(pages));
    const CGFloat width = window_->bounds().size.width;
    for (const auto& page : web->pageViews()) {
        EXPECT_EQ(page->frame().size.width, width) << "zoomed to the width";
        EXPECT_GT(page->frame().size.height, width) << "a portrait page";
    }
    EXPECT_TRUE(web->isPageDrawn(0));
    EXPECT_FALSE(web->isPageDrawn(pages - 1)) << "far pages wait until they come near";
    EXPECT_EQ(pageInView(), 0);
    render("first");
    // Drawn, the bar shows the share item's picture beside "Email".
    std::size_t pictures = 0;
    // Buttons with an image are counted: the share item's has one, the "Email" button has text
    // alone.
    for (const auto& barButton : all<UIButton>(preview()->navigationController()->navigationBar()))
        pictures += barButton->currentImage() ? 1 : 0;
    EXPECT_EQ(pictures, 1u);

    // Down to the middle page, then on to the end.
    const int middle = pages / 2;
    const auto& views = web->pageViews();
    // The limit of 1000 notches lets a preview that does not scroll fail at the next assertion
    // instead of looping for ever.
    for (int notch = 0; notch < 1000 && pageInView() != middle; ++notch) wheel(-1);
    ASSERT_EQ(pageInView(), middle);
    EXPECT_TRUE(web->isPageDrawn(middle));
    render("middle");
    wheelUntilStopped(-1);
    // The page and the tab bar sit in different parents, so both rectangles are converted to
    // window coordinates before they are compared.
    const CGRect last = views.back()->convertRect(views.back()->bounds(), nullptr);
    const CGRect bar = tabs->tabBar()->convertRect(tabs->tabBar()->bounds(), nullptr);
    EXPECT_NEAR(CGRectGetMaxY(last), bar.origin.y, 0.5) << "the last page's foot shows just above the tab bar";
    EXPECT_TRUE(web->isPageDrawn(pages - 1));
    EXPECT_FALSE(web->isPageDrawn(0)) << "a page far out of view lets its picture go";
    render("last");

    // And back to the top, which draws the first page again.
    wheelUntilStopped(1);
    EXPECT_EQ(web->scrollView()->contentOffset().y, 0);
    EXPECT_TRUE(web->isPageDrawn(0));
}

// The tablet's page column sets its pages 20 points down its full height, so
// a page reaches past the window's foot: the preview's text still scrolls up
// until its last line shows whole above that foot.
TEST_F(ExportReportScreenTest, ALongCsvScrollsToItsLastLineInAPageReachingPastTheWindowsFoot) {
    addTwoBusyMonths();
    auto column = std::make_shared<UIViewController>();
    window_->setRootViewController(column);
    // The steps follow UIKit's order for containment: the child is added, its view is placed, and
    // then it is told that it has moved.
    column->addChildViewController(root_);
    const CGRect area = window_->bounds();
    // The page keeps the window's full height but starts 20 points down: in a window 800 high it
    // ends at 820, 20 points below the foot.
    root_->view()->setFrame(CGRectMake(0, 20, area.size.width, area.size.height));
    column->view()->addSubview(root_->view());
    root_->didMoveToParentViewController(column);
    settle();
    open();
    // The format is set in the query itself, which the preview reads, so the switch on the form
    // plays no part here.
    screen_->queryFilter_->fileType_ = "CSV";
    openPreview();
    ASSERT_NE(preview(), nullptr);
    EXPECT_EQ(preview()->title(), "CSV Report");
    auto web = preview()->webView_;
    ASSERT_GE(web->pageViews().size(), 2u) << "sixty trips take more than one block of lines";

    wheelUntilStopped(-1);
    auto last = web->pageViews().back();
    const CGRect shown = last->convertRect(last->bounds(), nullptr);
    EXPECT_LE(CGRectGetMaxY(shown), CGRectGetMaxY(area)) << "the last line lies whole inside the window";
    // The first check catches text that stops short of showing its last line; this one catches
    // text scrolled more than 20 points too far.
    EXPECT_GT(CGRectGetMaxY(shown), CGRectGetMaxY(area) - 20) << "and no further up than its margin";
    render("end");
}

TEST_F(ExportReportScreenTest, APreviewOfAMissingOrBrokenFileShowsNothing) {
    const auto documents = Container::documentDirectory();
    const auto broken = (documents / "broken.pdf").string();
    const auto binary = (documents / "binary.csv").string();
    const auto other = (documents / "report.xlsx").string();
    // The file begins like a PDF but has no objects or pages after its first line, so the
    // signature alone must not be enough.
    NSFileManager::createFileAtPath(broken, Bytes{'%', 'P', 'D', 'F', '-', '1', '.', '4', '\n', 'x'});
    // The zero byte between the letters is what keeps this file from being shown as text, despite
    // its extension.
    NSFileManager::createFileAtPath(binary, Bytes{'a', 0, 'b'});
    // This content would pass as CSV, so it is the extension that must rule the file out.
    NSFileManager::createFileAtPath(other, Bytes{'a', ',', 'b'});
    for (const auto& path : {(documents / "none.pdf").string(), broken, binary, other}) {
        auto web = WKWebView::create(CGRectMake(0, 0, 390, 600));
        web->loadFileURL(path);
        // The URL is kept even when nothing could be loaded, so it does not tell whether the file
        // was shown; the empty page list and the zero height do.
        EXPECT_EQ(web->URL(), path);
        EXPECT_EQ(web->pageCount(), 0) << path;
        EXPECT_TRUE(web->pageViews().empty()) << path;
        EXPECT_EQ(web->scrollView()->contentSize().height, 0) << path;
    }
}

TEST_F(ExportReportScreenTest, AnAbandonedShareKeepsTheCopy) {
    open();
    openPreview();
    auto preview = std::dynamic_pointer_cast<PDFPreviewViewController>(top());
    ASSERT_NE(preview, nullptr);
    UITouchDriver::tapBarButtonItem(preview->shareItem_);
    settle();
    auto sheet = ShareSheetDriver::presentedSheet();
    ASSERT_NE(sheet, nullptr);
    ShareSheetDriver::abandon(sheet, UIActivityTypeMail);
    settle();
    // Completing a share is what removes the temporary copy. This one was broken off, so the copy
    // stays and nothing has reached the shared directory.
    EXPECT_TRUE(std::filesystem::exists(Container::temporaryDirectory() / "Drivlo Report.pdf"));
    EXPECT_TRUE(std::filesystem::is_empty(ShareSheetDriver::sharedDirectory()));
}

TEST_F(ExportReportScreenTest, SendingWithoutANameAsksForOneAndSendsNothingWhilePreviewNeedsNone) {
    UserProfileData::instance()->name_ = "";
    open();
    tapSend();
    auto asked = alert();
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->message(), "Enter employee name to generate email");
    EXPECT_EQ(MailComposeDriver::presentedComposer(), nullptr);
    // The alert has to be dismissed before the preview is opened, or the later check for no alert
    // would find this one again.
    UITouchDriver::tapAlertAction(asked, "Ok");
    settle();
    openPreview();
    EXPECT_NE(std::dynamic_pointer_cast<PDFPreviewViewController>(top()), nullptr);
    EXPECT_EQ(alert(), nullptr);
    EXPECT_TRUE(MailOutbox::messages().empty());
}

// A name typed but not confirmed with "Done" is what the report carries.
TEST_F(ExportReportScreenTest, ANameStillBeingTypedGoesIntoTheReport) {
    // With no name in the profile, the field is the one source the name in the PDF can have.
    UserProfileData::instance()->name_ = "";
    open();
    typeName("Jo Kim", false);
    // Confirms that the name has not been taken over by "Done" yet, which is the state the test is
    // about.
    ASSERT_TRUE(nameField()->isEditing());
    tapSend();
    EXPECT_EQ(alert(), nullptr);
    auto mail = sentMail();
    ASSERT_TRUE(mail);
    const auto copy = home() / "mailed.pdf";
    ASSERT_TRUE(NSFileManager::createFileAtPath(copy.string(), mail->attachments.at(0).content));
    auto pages = readPdf(copy.string());
    ASSERT_FALSE(pages.empty());
    EXPECT_GE(pages[0].count("Jo Kim"), 1u);
}

// A report that cannot be written is announced; the earlier report is not handed on.
TEST_F(ExportReportScreenTest, AFailedReportShowsAnAlertAndOpensNeitherMailNorShare) {
    // dropDates takes away the end of the period, blockFile makes the report's path unwritable,
    // and message chooses whether the report goes to mail or to the share sheet.
    struct Case {
        const char* name;
        bool dropDates;
        bool blockFile;
        const char* message;
    };
    const Case cases[] = {{"no period", true, false, ExportReportViewCtrlObserver::kExportEmail},
                          {"no period", true, false, ExportReportViewCtrlObserver::kExportShare},
                          {"unwritable file", false, true, ExportReportViewCtrlObserver::kExportEmail},
                          {"unwritable file", false, true, ExportReportViewCtrlObserver::kExportShare}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.message);
        open();
        // An earlier report lies at the path.
        ASSERT_EQ(screen_->expRepGenerator_->generateReport(screen_->queryFilter_), std::nullopt);
        if (c.dropDates) screen_->queryFilter_->toDate_.reset();
        if (c.blockFile) {
            // A directory at the report's path cannot be opened for writing, even by root. The
            // earlier report is removed first, as a directory cannot be created where a file lies.
            std::filesystem::remove(AppConstants::getPDFFileName());
            std::filesystem::create_directory(AppConstants::getPDFFileName());
        }
        // The message is given to the screen directly, as the form would send it, so mail and
        // share run through the same steps here.
        screen_->notify(c.message);
        settle();
        auto failed = alert();
        ASSERT_NE(failed, nullptr);
        EXPECT_NE(failed->message().find("could not be created"), std::string::npos) << failed->message();
        EXPECT_EQ(MailComposeDriver::presentedComposer(), nullptr);
        EXPECT_EQ(ShareSheetDriver::presentedSheet(), nullptr);
        // The alert is closed, the blocking directory removed and the screen left, so the next
        // case can write its earlier report and finds no old alert.
        UITouchDriver::tapAlertAction(failed, "Ok");
        settle();
        if (c.blockFile) std::filesystem::remove(AppConstants::getPDFFileName());
        tapBack(screen_);
    }
    EXPECT_TRUE(MailOutbox::messages().empty());
}

TEST_F(ExportReportScreenTest, TheEmailItemOfThePreviewReturnsToTheFormAndOpensTheComposer) {
    open();
    openPreview();
    auto preview = std::dynamic_pointer_cast<PDFPreviewViewController>(top());
    ASSERT_NE(preview, nullptr);
    auto email = std::dynamic_pointer_cast<UIButton>(preview->emailItem_->customView());
    ASSERT_NE(email, nullptr);
    EXPECT_TRUE(email->isEnabled());
    email->sendActionsForControlEvents(UIControlEventTouchUpInside);
    settle();
    // The preview has to be gone before the mail is looked at: the form, not the preview, opens
    // the composer.
    EXPECT_EQ(top(), screen_);
    auto mail = sentMail();
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->attachments.at(0).fileName, "Drivlo Report.pdf");
}

TEST_F(ExportReportScreenTest, WithoutMailOnTheDeviceNothingIsShown) {
    MFMailComposeViewController::setCanSendMail(false);
    open();
    tapSend();
    EXPECT_EQ(MailComposeDriver::presentedComposer(), nullptr);
    // The send ends silently: no composer and no alert, although the report itself succeeded.
    EXPECT_EQ(alert(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(AppConstants::getPDFFileName())) << "the report was still written";
}

TEST_F(ExportReportScreenTest, YearAndRangeSwitchKeepTheirPeriods) {
    open();
    // The left button goes back one year, from 2024 to 2023, and moves both dates of the query at
    // once.
    ASSERT_TRUE(tap(screen_->dateSegYearView_->dateYearView_->leftButton_));
    EXPECT_EQ(screen_->queryFilter_->fromDate_, localTime(2023, 1, 1));
    EXPECT_EQ(screen_->queryFilter_->toDate_, localTime(2023, 12, 31));

    // A cancelled range picker goes back to "Year" and changes nothing.
    tapSegment(1);
    auto range = popup<CustomRangeView>();
    ASSERT_NE(range, nullptr);
    range->cancelButtonTapped();
    settle();
    // The tap had moved the control to "Custom Range", so cancelling has to set the segment back
    // as well as leave the query alone.
    EXPECT_EQ(screen_->dateSegmentCtrl_->selectedSegmentIndex(), 0);
    EXPECT_EQ(screen_->queryFilter_->toDate_, localTime(2023, 12, 31));

    chooseRange(localTime(2024, 3, 1), localTime(2024, 3, 10));
    // The days are compared as texts, so a time of day left in the dates by the pickers does not
    // matter.
    EXPECT_EQ(ZVDateTimeUtils::stringFromDate(*screen_->queryFilter_->fromDate_), "01-Mar-2024");
    EXPECT_EQ(ZVDateTimeUtils::stringFromDate(*screen_->queryFilter_->toDate_), "10-Mar-2024");
    render("range");
    // A tap on the chosen "Custom Range" opens the picker again.
    tapSegment(1);
    ASSERT_NE(popup<CustomRangeView>(), nullptr);
    popup<CustomRangeView>()->cancelButtonTapped();
    settle();
    // "Year" again reports the year last shown.
    tapSegment(0);
    EXPECT_FALSE(screen_->dateSegYearView_->isHidden());
    // The year is 2023, not the current 2024: the year form kept its choice while the range was in
    // use, and its dates replace those of the range.
    EXPECT_EQ(screen_->queryFilter_->fromDate_, localTime(2023, 1, 1));
    EXPECT_EQ(screen_->queryFilter_->toDate_, localTime(2023, 12, 31));
}

}  // namespace
