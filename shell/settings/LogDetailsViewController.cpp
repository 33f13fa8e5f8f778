/*
 * Shows the log file's name, size and creation date, with buttons to view, mail and clear it.
 * viewDidLoad() fixes the path first, then installs the table, registers its cell and hangs the
 * buttons below as the table's footer. The rows read the file's size and date anew each time a
 * cell is asked for, so a reload is enough to show the state after clearing.
 */
#include "shell/settings/LogDetailsViewController.h"

#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/StringFormat.h"
#include "platform/graphics/UIFont.h"
#include "platform/ui/UIAlertAction.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableViewCell.h"
#include "platform/ui/UIWindow.h"
#include "shell/controls/ZVBackButton.h"
#include "shell/media/ZVMailComposer.h"
#include "shell/popups/UIAlertControllerPrivate.h"
#include "shell/settings/SettingsTable.h"
#include "shell/settings/SupportAddresses.h"
#include "store/AppCentral.h"
#include "store/AppConstants.h"
#include "store/ZVDateTimeUtils.h"
#include "store/backup/StandaloneAlert.h"
#include "store/logging/FileLogger.h"
#include "store/screens/TextLogView.h"

namespace {
const char* const kCell = "kCell";
// kRowCount stays last, since its value, 3, is the number of rows. A row added before it also
// needs a case in cellForRowAtIndexPath(), whose default is the creation date.
enum Row : long { kFileName, kFileSize, kCreationDate, kRowCount };
constexpr CGFloat kButtonHeight = 44;
constexpr CGFloat kButtonGap = 12;
// Three buttons with a gap above each and one below the last: 3 * (44 + 12) + 12 = 180.
constexpr CGFloat kFooterHeight = 3 * (kButtonHeight + kButtonGap) + kButtonGap;
}  // namespace

void LogDetailsViewController::viewDidLoad() {
    UIViewController::viewDidLoad();
    setTitle("Log Details");
    // The Back of the other settings pages.
    ZVBackButton::installAsBackItem(*this);
    // Set before the table exists, because the size and date rows use it.
    logPath_ = FileLogger::logFilePath().string();
    tableView = SettingsTable::install(*this);
    // The factory fixes the style with a title and a detail label side by side. Because kCell is
    // registered, the dequeue in cellForRowAtIndexPath() makes a cell when none can be reused, so
    // its result is not tested for null.
    tableView->registerClass(
        [](const std::string& id) { return std::make_shared<UITableViewCell>(UITableViewCellStyleValue1, id); }, kCell);

    // The buttons sit under the rows, one a line, as wide as the rows.
    const CGFloat width = tableView->frame().size.width;
    auto buttons = std::make_shared<UIView>(CGRectMake(0, 0, width, kFooterHeight));
    const CGFloat inset = 20;
    auto frameAt = [&](int line) {
        return CGRectMake(inset, kButtonGap + line * (kButtonHeight + kButtonGap), width - 2 * inset, kButtonHeight);
    };
    showLogBtn_ = addButton(buttons, frameAt(0), "Show Log", &LogDetailsViewController::showLogBtnTapped);
    emailLogBtn_ = addButton(buttons, frameAt(1), "E-mail Log", &LogDetailsViewController::emailLogBtnTapped);
    clearLogBtn_ = addButton(buttons, frameAt(2), "Clear Log", &LogDetailsViewController::clearLogBtnTapped);
    tableView->setTableFooterView(buttons);
}

std::shared_ptr<UIButton> LogDetailsViewController::addButton(const std::shared_ptr<UIView>& into, CGRect frame,
                                                              const char* title,
                                                              void (LogDetailsViewController::*action)()) {
    auto button = UIButton::buttonWithType(UIButtonTypeSystem);
    button->setFrame(frame);
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    button->titleLabel()->setFont(UIFont::fontWithName("Avenir-Medium", 17));
    button->setBackgroundColor(AppConstants::app_theme_color());
    button->layer()->setCornerRadius(kButtonHeight / 2);
    // The controller keeps the button and the button keeps this handler, so a strong capture would
    // be a cycle. Once the controller is gone a tap does nothing.
    std::weak_ptr<UIViewController> weak = weak_from_this();
    button->addTarget(UIControlEventTouchUpInside, [weak, action](const std::shared_ptr<UIControl>&) {
        if (auto self = std::static_pointer_cast<LogDetailsViewController>(weak.lock())) ((*self).*action)();
    });
    into->addSubview(button);
    return button;
}

// Divides by 1024 until the value is 1024 or less or the units run out. 1536 gives "1.50 KB" and 0
// gives "0.00 bytes"; since the test is strict, exactly 1024 stays "1024.00 bytes". The largest
// 64-bit count comes to "16.00 EB".
std::string LogDetailsViewController::transformedValue(std::uint64_t bytes) {
    static const char* const kUnits[] = {"bytes", "KB", "MB", "GB", "TB", "PB", "EB", "ZB", "YB"};
    double value = static_cast<double>(bytes);
    std::size_t step = 0;
    while (value > 1024 && step + 1 < std::size(kUnits)) {
        value /= 1024;
        ++step;
    }
    return stringWithFormat("%4.2f %@", value, std::string(kUnits[step]));
}

void LogDetailsViewController::showLogBtnTapped() {
    // The log view goes on the window rather than on this page, so that it covers the navigation
    // bar too. A view that is not on screen has no window, hence the fallback to the key window.
    auto window = view()->window();
    if (!window) window = AppConstants::keyWindow();
    if (!window) return;
    window->addSubview(TextLogView::initWithFrame(window->bounds()));
}

void LogDetailsViewController::emailLogBtnTapped() { sendLogEmail(); }

void LogDetailsViewController::clearLogBtnTapped() {
    auto alert = UIAlertController::alertControllerWithTitle(
        "Warning", "All logs will be cleared and new file is created", UIAlertControllerStyleAlert);
    std::weak_ptr<UIViewController> weak = weak_from_this();
    // Only "Yes" clears the log. The reload follows the clearing so that the size and creation
    // date are read again.
    alert->addAction(UIAlertAction::actionWithTitle("Yes", UIAlertActionStyleDefault, [weak](auto) {
        auto self = std::static_pointer_cast<LogDetailsViewController>(weak.lock());
        if (!self) return;
        self->clearLog();
        self->tableView->reloadData();
    }));
    alert->addAction(UIAlertAction::actionWithTitle("Cancel", UIAlertActionStyleDefault, nullptr));
    UIAlertControllerPrivate::show(alert);
}

void LogDetailsViewController::clearLog() {
    // Written afresh (a new file replaces the old), so the creation date shows when this log began.
    if (!NSFileManager::createFileAtPath(logPath_, {}))
        StandaloneAlert::show("", "The log could not be cleared.", "OK");
}

void LogDetailsViewController::sendLogEmail() {
    auto composer = TextLogView::composeLogMail({SupportAddresses::kDeveloper});
    // Nothing is presented when there is no composer or mail cannot be sent.
    if (!composer || !composer->canSendMail_) return;
    // Presented from the top of the window's presentation chain, which the navigation stack may sit under.
    auto top = AppCentral::instance().currentTopViewController();
    (top ? top : shared_from_this())->presentViewController(composer, true, nullptr);
}

long LogDetailsViewController::numberOfSectionsInTableView(const std::shared_ptr<UITableView>&) { return 1; }

long LogDetailsViewController::numberOfRowsInSection(const std::shared_ptr<UITableView>&, long) { return kRowCount; }

std::shared_ptr<UITableViewCell> LogDetailsViewController::cellForRowAtIndexPath(
    const std::shared_ptr<UITableView>& table, const NSIndexPath& indexPath) {
    auto cell = table->dequeueReusableCellWithIdentifier(kCell, indexPath);
    cell->setSelectionStyle(UITableViewCellSelectionStyleNone);
    cell->setBackgroundColor(UIColor::clearColor());
    cell->textLabel()->setFont(UIFont::fontWithName("Avenir-Medium", 17));
    cell->textLabel()->setTextColor(AppConstants::app_tablecell_text_color());
    cell->detailTextLabel()->setFont(UIFont::fontWithName("Avenir-Medium", 15));
    std::string title, detail;
    switch (indexPath.row) {
    case kFileName:
        title = "File name";
        detail = FileLogger::logFilePath().filename().string();
        break;
    case kFileSize: {
        title = "File Size";
        // A size that cannot be read counts as 0 and shows as "0.00 bytes".
        detail = transformedValue(NSFileManager::fileSize(logPath_).value_or(0));
        break;
    }
    default: {
        title = "Creation Date";
        const auto created = NSFileManager::creationDate(logPath_);
        detail = created ? ZVDateTimeUtils::stringFromDateWithTime(NSDate::dateWithTimeIntervalSince1970(*created))
                         : "Not found";
        break;
    }
    }
    cell->textLabel()->setText(title);
    cell->detailTextLabel()->setText(detail);
    return cell;
}
