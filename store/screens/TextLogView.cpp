/*
 * Shows the log as a page of text with buttons to close it, scroll it and mail it. The page is
 * built once, from the log as it stands at that moment, so lines written later do not appear.
 * Mailing zips the log file itself rather than the text on the page, then offers the composer from
 * the window's root controller and removes the page.
 */
#include "store/screens/TextLogView.h"

#include <unicode/ustring.h>

#include "platform/foundation/NSDate.h"
#include "platform/foundation/StringFormat.h"
#include "platform/graphics/UIFont.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UITextView.h"
#include "platform/ui/UIViewController.h"
#include "shell/media/ZVMailComposer.h"
#include "store/AppConstants.h"
#include "store/ZVDateTimeUtils.h"
#include "store/backup/StandaloneAlert.h"
#include "store/logging/FileLogger.h"
#include "store/screens/LogArchive.h"

namespace {
constexpr CGFloat kButtonWidth = 100;
constexpr CGFloat kButtonHeight = 40;
constexpr CGFloat kTopButtonsY = 20;
constexpr CGFloat kTextTop = 60;

void log(const std::string& line) { FileLogger::instance().writeToTextFileWithText(line); }

// Converts into no buffer at all, so ICU only checks the bytes and counts the units needed. A
// valid text that is not empty therefore ends in the buffer overflow status, which counts as
// success here; malformed bytes give a different error.
bool isUTF8(const std::string& text) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t needed = 0;
    u_strFromUTF8(nullptr, 0, &needed, text.data(), static_cast<int32_t>(text.size()), &status);
    return status == U_BUFFER_OVERFLOW_ERROR || U_SUCCESS(status);
}

// The log's text; empty when the file is missing or is not UTF-8 text.
std::string readLog() {
    auto bytes = NSFileManager::contentsAtPath(FileLogger::logFilePath().string());
    if (!bytes) return "";
    std::string text(bytes->begin(), bytes->end());
    if (!isUTF8(text)) {
        // The line goes into the very log that was just read; the bytes are already in memory, so
        // this call's result does not change.
        log("Log.txt is not UTF-8 text; the log page shows none");
        return "";
    }
    return text;
}
}  // namespace

TextLogView::TextLogView(CGRect frame) : UIView(frame) {}

// The controls are built here and not in the constructor, because addButton calls
// shared_from_this, which works only once a shared_ptr owns the page.
std::shared_ptr<TextLogView> TextLogView::initWithFrame(CGRect frame) {
    auto page = std::make_shared<TextLogView>(frame);
    page->setBackgroundColor(UIColor::whiteColor());
    page->createLogView();
    return page;
}

std::shared_ptr<UIButton> TextLogView::addButton(CGRect frame, const char* title, void (TextLogView::*action)()) {
    auto button = UIButton::buttonWithType(UIButtonTypeSystem);
    button->setFrame(frame);
    button->setTitle(title, UIControlStateNormal);
    // The page owns its buttons, so the handler holds the page weakly to avoid a cycle. The member
    // pointer lets one helper serve all four buttons.
    std::weak_ptr<TextLogView> weak = std::static_pointer_cast<TextLogView>(shared_from_this());
    button->addTarget(UIControlEventTouchUpInside, [weak, action](const std::shared_ptr<UIControl>&) {
        // The locked pointer keeps the page alive while the action runs, even when the action
        // removes it from its superview.
        if (auto page = weak.lock()) ((*page).*action)();
    });
    addSubview(button);
    return button;
}

void TextLogView::createLogView() {
    // The log is read before any view is made, and its text is handed to the text view further
    // down.
    const std::string text = readLog();
    const CGFloat width = frame().size.width;
    const CGFloat height = frame().size.height;

    // The top buttons span 20 to 60, which is where the text begins, so kTextTop has to follow any
    // change to their position or height.
    addButton(CGRectMake(0, kTopButtonsY, kButtonWidth, kButtonHeight), "Close", &TextLogView::closeViewBtnTapped)
        ->setAnswersEscape();
    addButton(CGRectMake(width - kButtonWidth, kTopButtonsY, kButtonWidth, kButtonHeight), "E-Mail",
              &TextLogView::emailBtnTapped);

    // The text stops above the scroll buttons: they have no background, and
    // lines running on beneath them would be drawn through their titles.
    logTextVeiw_ =
        std::make_shared<UITextView>(CGRectMake(0, kTextTop, width, height - kTextTop - kButtonHeight));
    logTextVeiw_->setEditable(false);
    logTextVeiw_->setBackgroundColor(UIColor::colorWithWhite(0.1, 1));
    // The platform's pure green, not the application's own.
    logTextVeiw_->setTextColor(UIColor::colorWithRed(0, 1, 0, 1));
    logTextVeiw_->setFont(UIFont::fontWithName("Verdana", 12));
    logTextVeiw_->setText(text);
    addSubview(logTextVeiw_);

    addButton(CGRectMake(width - kButtonWidth, height - kButtonHeight, kButtonWidth, kButtonHeight), "Scroll bot",
              &TextLogView::scrollBotTapped);
    addButton(CGRectMake(0, height - kButtonHeight, kButtonWidth, kButtonHeight), "Scroll Top",
              &TextLogView::scrollTopTapped);
}

void TextLogView::closeViewBtnTapped() { removeFromSuperview(); }

void TextLogView::scrollTopTapped() {
    // An empty text has nothing to scroll to.
    if (logTextVeiw_->length() == 0) return;
    logTextVeiw_->scrollRangeToVisible(NSRange{1, 1});
}

void TextLogView::scrollBotTapped() {
    // The length comes from the text view, so the range counts in its own units and not in the
    // bytes of the file.
    const std::size_t length = logTextVeiw_->length();
    if (length == 0) return;
    // The last unit has index length - 1: for a length of 500 the range is 499 with length 1. The
    // check for zero keeps the unsigned subtraction from wrapping round.
    logTextVeiw_->scrollRangeToVisible(NSRange{length - 1, 1});
}

std::shared_ptr<ZVMailComposer> TextLogView::composeLogMail(const std::vector<std::string>& toAddress) {
    // The moment is taken once, so the archive's name, its entry and the mail's subject all carry
    // the same time.
    const std::string moment = ZVDateTimeUtils::stringFromDateWithTime(NSDate::date());
    std::string why;
    auto archive = LogArchive::make(moment, &why);
    if (!archive) {
        // A mail without the log would look sent while carrying nothing.
        log("Log archive failed: " + why);
        StandaloneAlert::show("", "The log file could not be zipped: " + why, "OK");
        return nullptr;
    }
    return ZVMailComposer::initWithSubject(stringWithFormat("%@ - %@", kLogTitle, moment), "Log file attached",
                                           kLogTitle, toAddress, archive->bytes, "ZIP");
}

void TextLogView::emailBtnTapped() {
    // Keep the page alive until the end, whoever else lets go of it.
    auto self = shared_from_this();
    // The archive is made before the device's ability to send is checked, so it is written to
    // Documents even when no mail can be offered. A null composer means the user has already seen
    // the reason.
    auto composer = composeLogMail({});
    if (composer && composer->canSendMail_) {
        auto window = AppConstants::keyWindow();
        if (auto root = window ? window->rootViewController() : nullptr)
            root->presentViewController(composer, true, nullptr);
        else
            log("Log mail: there is no screen to present the mail from");
    }
    removeFromSuperview();
}
