/*
 * Exercises the log page: its layout, how it shows and scrolls the log, and how its E-Mail button
 * zips the log and offers it as mail. Tests write Log.txt first and then call openPage, which puts
 * a new page straight into the window. mailTheLog plays the person's part by tapping, filling in a
 * recipient, sending and reading the message back from the outbox. Moving the run loop forward by
 * hand lets presentations finish, and the same clock supplies the minute used in archive names and
 * subjects.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Container.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/UIFont.h"
#include "platform/mail/MailComposeDriver.h"
#include "platform/mail/MailOutbox.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITextView.h"
#include "platform/ui/UITouchDriver.h"
#include "platform/ui/UIWindow.h"
#include "store/backup/ZipArchiveReader.h"
#include "store/screens/TextLogView.h"
#include "tests/platform/mail/ParsedMail.h"
#include "tests/support/TestEnvironment.h"

namespace fs = std::filesystem;

namespace {
// 12:00 UTC on the test clock is 08:00 in New York.
const char* const kMoment = "15-Mar-2024 08:00";

class TextLogViewTest : public DrivloTest {
protected:
    void SetUp() override {
        DrivloTest::SetUp();
        window_ = UIWindow::create(UIScreen::mainScreen().bounds());
        root_ = std::make_shared<UIViewController>();
        window_->setRootViewController(root_);
        // The window is made visible with a root controller in place, so there is something to
        // present the mail screen from.
        window_->makeKeyAndVisible();
    }
    void TearDown() override {
        // An alert keeps a window of its own until it is closed.
        for (const auto& window : UIApplication::sharedApplication().windows())
            if (auto root = window->rootViewController()) root->dismissViewControllerAnimated(false, nullptr);
        // Gives the dismissals time to finish before the page, the root and the window are
        // released.
        RunLoop::main().advance(1.0);
        page_.reset();
        root_.reset();
        window_.reset();
        DrivloTest::TearDown();
    }

    static fs::path logFile() { return Container::documentDirectory() / "Log.txt"; }
    // Binary mode keeps the bytes as given, which matters for the text that is not UTF-8 and for
    // comparing zipped content. The unnamed stream closes at once, so the file is complete on
    // return.
    static void writeLog(const std::string& text) { std::ofstream(logFile(), std::ios::binary) << text; }

    // page_ keeps the page alive after it leaves the window, so tests can still ask for its
    // superview. Calling this again replaces page_ but does not take an earlier page off the
    // window.
    void openPage() {
        page_ = TextLogView::initWithFrame(window_->bounds());
        window_->addSubview(page_);
    }
    // Searches the page's direct subviews only and compares the title for the normal state. A
    // missing button is recorded as a failure here and null is returned.
    std::shared_ptr<UIButton> button(const std::string& title) const {
        for (const auto& view : page_->subviews())
            if (auto b = std::dynamic_pointer_cast<UIButton>(view); b && b->titleForState(UIControlStateNormal) == title)
                return b;
        ADD_FAILURE() << "no button " << title;
        return nullptr;
    }
    void tap(const std::string& title) { ASSERT_NE(UITouchDriver::tapView(button(title)), nullptr) << title; }

    // Taps E-Mail and, when a mail screen comes up, sends it; the sent message, if any.
    std::optional<ParsedMail> mailTheLog() {
        tap("E-Mail");
        RunLoop::main().advance(1.0);
        auto composer = MailComposeDriver::presentedComposer();
        // No composer means that no mail was offered. Callers tell this apart from a sent mail by
        // the empty result.
        if (!composer) return std::nullopt;
        composer->setToRecipients({"pat@example.com"});  // the log mail starts with no recipient
        MailComposeDriver::finish(composer, MFMailComposeResultSent);
        RunLoop::main().advance(1.0);
        // The first mail kept while sending is off says so; the person taps OK.
        if (auto notice = UIAlertController::frontmostAlert()) {
            UITouchDriver::tapAlertAction(notice, "OK");
            RunLoop::main().advance(1.0);
        }
        auto sent = MailOutbox::messages();
        if (sent.empty()) return std::nullopt;
        // The last message listed is taken as the one just sent. The test with two sends relies on
        // this, as it does not clear the outbox in between.
        return ParsedMail::read(sent.back());
    }

    // The entries of a zip archive held in memory, by name and content.
    static std::vector<std::pair<std::string, std::string>> zipEntries(const Bytes& archive) {
        auto path = Container::temporaryDirectory() / "read.zip";
        // Each call overwrites the same file. The stream is unnamed, so it has closed before the
        // reader opens the archive.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(archive.data()),
                                                    static_cast<std::streamsize>(archive.size()));
        std::string error;
        auto reader = ZipArchiveReader::open(path, &error);
        EXPECT_NE(reader, nullptr) << error;
        std::vector<std::pair<std::string, std::string>> entries;
        // The check above records the failure but does not stop, so this return keeps the loop
        // from using a null reader.
        if (!reader) return entries;
        for (size_t i = 0; i < reader->entries().size(); ++i) {
            // The entries share one output path, so each is read into memory before the next is
            // extracted. An empty result from extract is the expected success.
            auto out = Container::temporaryDirectory() / "entry";
            EXPECT_EQ(reader->extract(i, out, 1 << 20), std::nullopt);
            std::ifstream in(out, std::ios::binary);
            entries.emplace_back(reader->entries()[i].name, std::string(std::istreambuf_iterator<char>(in), {}));
        }
        return entries;
    }
    static std::vector<fs::path> logArchives() {
        std::vector<fs::path> found;
        // Matches the prefix alone, so archives from any minute are found and a second one would
        // be noticed.
        for (const auto& entry : fs::directory_iterator(Container::documentDirectory()))
            if (entry.path().filename().string().starts_with("ZirodOzi-")) found.push_back(entry.path());
        return found;
    }

    std::shared_ptr<UIWindow> window_;
    std::shared_ptr<UIViewController> root_;
    std::shared_ptr<TextLogView> page_;
};

TEST_F(TextLogViewTest, ThePageIsLaidOutAroundADarkReadOnlyTextView) {
    openPage();
    const CGSize size = window_->bounds().size;
    EXPECT_TRUE(page_->backgroundColor()->isEqual(UIColor::whiteColor()));

    struct Placed {
        const char* title;
        CGRect frame;
    };
    for (const auto& b : {Placed{"Close", CGRectMake(0, 20, 100, 40)},
                          Placed{"E-Mail", CGRectMake(size.width - 100, 20, 100, 40)},
                          Placed{"Scroll bot", CGRectMake(size.width - 100, size.height - 40, 100, 40)},
                          Placed{"Scroll Top", CGRectMake(0, size.height - 40, 100, 40)}}) {
        auto found = button(b.title);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->frame(), b.frame) << b.title;
    }

    auto text = page_->logTextVeiw_;
    // The text fills the space between the two button rows: 60 is their top of 20 plus the height
    // of 40, and the 100 taken off is that 60 plus the 40 at the bottom. In a window 568 high it
    // is 468 high and ends at 528, where the lower buttons begin.
    EXPECT_EQ(text->frame(), CGRectMake(0, 60, size.width, size.height - 100));
    for (const char* title : {"Scroll bot", "Scroll Top"})
        EXPECT_LE(CGRectGetMaxY(text->frame()), CGRectGetMinY(button(title)->frame()))
            << "the text runs under " << title;
    EXPECT_FALSE(text->isEditable());
    EXPECT_TRUE(text->backgroundColor()->isEqual(UIColor::colorWithWhite(0.1, 1)));
    EXPECT_TRUE(text->textColor()->isEqual(UIColor::colorWithRed(0, 1, 0, 1)));
    EXPECT_EQ(text->font()->fontName(), "Verdana");
    EXPECT_EQ(text->font()->pointSize(), 12);
}

TEST_F(TextLogViewTest, ShowsTheLogAsUTF8TextAndNothingWhenItIsMissingOrNotText) {
    struct Case {
        const char* name;
        std::optional<std::string> file;
        std::string shown;
    };
    // One bad byte blanks the whole text, even the readable "ok" before it. The space after \xfe
    // matters: without it the b would be read as a further hex digit.
    const Case cases[] = {
        {"missing", std::nullopt, ""},
        {"empty", "", ""},
        {"text", "12:00 start\nTrip ended – 3.2 mi\n", "12:00 start\nTrip ended – 3.2 mi\n"},
        {"not UTF-8", std::string("ok\xff\xfe broken"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the previous case's file, so "missing" really has none. The "empty" case differs
        // from it by holding a string of no length, which still creates a file.
        fs::remove(logFile());
        if (c.file) writeLog(*c.file);
        openPage();
        EXPECT_EQ(page_->logTextVeiw_->text(), c.shown);
        // openPage adds a new page each turn, so the old one has to be taken away here.
        page_->removeFromSuperview();
    }
}

TEST_F(TextLogViewTest, ScrollButtonsReachEitherEndOfALongLog) {
    std::string text;
    for (int i = 1; i <= 300; ++i) text += "line " + std::to_string(i) + "\n";
    writeLog(text + "last line");
    openPage();
    auto view = page_->logTextVeiw_;
    // If the text fitted the page, both ends would be at offset 0 and the scroll checks would
    // prove nothing.
    ASSERT_GT(view->maximumContentOffset().y, 0) << "the log is longer than the page";

    tap("Scroll bot");
    // One point of tolerance is allowed at the bottom, while the top must be exactly 0.
    EXPECT_NEAR(view->contentOffset().y, view->maximumContentOffset().y, 1.0);
    tap("Scroll Top");
    EXPECT_EQ(view->contentOffset().y, 0);
}

TEST_F(TextLogViewTest, ScrollButtonsLeaveAnEmptyLogAlone) {
    openPage();
    // With no log file there is nothing to scroll, so neither button may move the offset, not even
    // below zero.
    for (const char* title : {"Scroll bot", "Scroll Top"}) {
        tap(title);
        EXPECT_EQ(page_->logTextVeiw_->contentOffset(), CGPointMake(0, 0)) << title;
    }
}

TEST_F(TextLogViewTest, CloseTakesThePageOffTheWindow) {
    openPage();
    tap("Close");
    EXPECT_EQ(page_->superview(), nullptr);
    // E-Mail closes the page too, so the absence of a composer shows that Close did only its own
    // work.
    EXPECT_EQ(MailComposeDriver::presentedComposer(), nullptr);
}

TEST_F(TextLogViewTest, TheMailCarriesTheLogZippedUnderTheMomentsName) {
    struct Case {
        const char* name;
        std::optional<std::string> log;
        std::string entry;
    };
    const Case cases[] = {
        {"with a log", "first\nsecond\n", "first\nsecond\n"},
        {"without a log", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Messages from the previous case are removed, so the mail read back belongs to this one.
        for (const auto& old : MailOutbox::messages()) fs::remove(old);
        fs::remove(logFile());
        if (c.log) writeLog(*c.log);
        openPage();

        // Moves the clock by three seconds at most, so both cases stay within the minute that
        // kMoment names.
        auto mail = mailTheLog();
        EXPECT_EQ(page_->superview(), nullptr) << "the page closes once the mail is offered";
        ASSERT_TRUE(mail);
        EXPECT_EQ(mail->subject, std::string("Drivlo Log - ") + kMoment);
        EXPECT_EQ(mail->to, "pat@example.com");
        EXPECT_EQ(mail->body, "Log file attached");
        ASSERT_EQ(mail->attachments.size(), 1u);
        EXPECT_EQ(mail->attachments[0].mimeType, "application/zip");
        EXPECT_EQ(mail->attachments[0].fileName, std::string("Drivlo Log - ") + kMoment + ".zip");

        // The archive goes by two names: the mail shows "Drivlo Log - " with the moment, while the
        // file on disk and the entry inside it start with "ZirodOzi-". The bytes attached must
        // equal those on disk.
        auto archive = Container::documentDirectory() / (std::string("ZirodOzi-") + kMoment + ".zip");
        EXPECT_EQ(mail->attachments[0].content, NSFileManager::contentsAtPath(archive.string()).value_or(Bytes{}));
        using Entries = std::vector<std::pair<std::string, std::string>>;
        // Without a log the zip still holds one entry, with empty content, so the mail goes out in
        // both cases.
        EXPECT_EQ(zipEntries(mail->attachments[0].content),
                  (Entries{{std::string("ZirodOzi-") + kMoment + ".txt", c.entry}}));
    }
}

TEST_F(TextLogViewTest, TwoSendsInOneMinuteLeaveOneArchiveWithTheLaterLog) {
    writeLog("before\n");
    openPage();
    ASSERT_TRUE(mailTheLog());
    RunLoop::main().advance(50.0);  // 08:00:52, the same minute
    writeLog("before\nafter\n");
    // The first page closed itself when its mail was offered, so a new one is needed for the
    // second send.
    openPage();
    auto second = mailTheLog();
    ASSERT_TRUE(second);

    auto archives = logArchives();
    // Archive names go down to the minute only, so the second send reuses the first one's name.
    // One file whose entry reads "before\nafter\n" shows that it was replaced, neither kept nor
    // added to.
    ASSERT_EQ(archives.size(), 1u);
    EXPECT_EQ(second->attachments.at(0).content, NSFileManager::contentsAtPath(archives[0].string()));
    EXPECT_EQ(zipEntries(second->attachments.at(0).content).at(0).second, "before\nafter\n");
}

TEST_F(TextLogViewTest, WithoutAMailAccountNoMailIsShownButThePageStillCloses) {
    MFMailComposeViewController::setCanSendMail(false);
    writeLog("something\n");
    openPage();
    tap("E-Mail");
    RunLoop::main().advance(1.0);
    EXPECT_EQ(MailComposeDriver::presentedComposer(), nullptr);
    // Nothing is presented on the root either, so the page closes without an alert from it.
    EXPECT_EQ(root_->presentedViewController(), nullptr);
    EXPECT_EQ(page_->superview(), nullptr);
}

TEST_F(TextLogViewTest, AnArchiveThatCannotBeWrittenIsReportedAndNoMailGoesOut) {
    // A folder where the archive should go: the zip cannot be created.
    fs::create_directories(Container::documentDirectory() / (std::string("ZirodOzi-") + kMoment + ".zip"));
    writeLog("something\n");
    openPage();
    tap("E-Mail");
    RunLoop::main().advance(1.0);
    EXPECT_EQ(MailComposeDriver::presentedComposer(), nullptr);
    EXPECT_EQ(page_->superview(), nullptr);

    std::vector<std::string> shown;
    // The alert is presented in a window of its own, so the roots of all windows are searched and
    // exactly one message must turn up.
    for (const auto& window : UIApplication::sharedApplication().windows())
        if (auto root = window->rootViewController())
            if (auto alert = std::dynamic_pointer_cast<UIAlertController>(root->presentedViewController()))
                shown.push_back(alert->message());
    ASSERT_EQ(shown.size(), 1u);
    // Only the start is compared, as the text after the colon is not fixed by this test.
    EXPECT_TRUE(shown[0].starts_with("The log file could not be zipped: ")) << shown[0];
}
}  // namespace
