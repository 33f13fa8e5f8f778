/*
 * Drives two table pages: a short menu, and the page with the application's name and version that
 * its first row pushes. Both lead out to the browser through openPage(), which shows a note while
 * the request is pending and an alert when it fails. Rows and sections are told apart by fixed
 * position, so the code that fills a row and the code that answers its tap must agree.
 */
#include "shell/settings/InfoViewCtrl.h"

#include <algorithm>

#include "account/services/AppVersion.h"
#include "platform/foundation/StringFormat.h"
#include "platform/graphics/UIFont.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITableViewCell.h"
#include "shell/controls/ZVBackButton.h"
#include "shell/popups/UIAlertControllerPrivate.h"
#include "shell/settings/SettingsTable.h"
#include "shell/settings/SupportAddresses.h"
#include "store/AppConstants.h"

namespace {
constexpr double kAppRowHeight = 90;

// Hands a web page to the desktop's browser. A browser can take seconds to
// start, and finding there is none as long, so the screen says at once that
// the page is being opened, until the browser answers; when none could open
// it the person is told, rather than left waiting for a page that never comes.
void openPage(const std::string& url, const std::shared_ptr<UITableView>& table) {
    auto note = std::make_shared<UILabel>();
    note->setText("Opening " + url + " in your web browser\u2026");
    note->setFont(UIFont::fontWithName("Avenir-Medium", 15));
    note->setTextColor(AppConstants::app_tablecell_text_color());
    note->setTextAlignment(NSTextAlignment::Center);
    note->setNumberOfLines(2);
    // Under the rows, whose end the person has just looked at.
    if (auto host = table ? table->superview() : nullptr) {
        const CGRect rows = table->frame();
        // The note goes 16 points below the last row, but stays inside the table when the rows
        // fill it. With a table at y 64 and 600 high, content of 140 gives 64 + 156 = 220, while
        // content of 900 is capped at 540 and gives 604, so the 50-point note ends 10 points above
        // the table's end.
        const CGFloat y = rows.origin.y + std::min(table->contentSize().height + 16, rows.size.height - 60);
        note->setFrame(CGRectMake(rows.origin.x + 20, y, rows.size.width - 40, 50));
        host->addSubview(note);
    }
    // Once this function returns the host view is what keeps the note alive, so lock() yields null
    // when the note went with its page or was never added.
    std::weak_ptr<UILabel> shown = note;
    UIApplication::sharedApplication().openURL(url, {}, [url, shown](bool opened) {
        // The note is taken down whatever the answer; only a failure goes on to the alert.
        if (auto label = shown.lock()) label->removeFromSuperview();
        if (opened) return;
        auto alert = UIAlertController::alertControllerWithTitle(
            "", "The page " + url + " could not be opened: no web browser answered.", UIAlertControllerStyleAlert);
        alert->addAction(UIAlertAction::actionWithTitle("OK", UIAlertActionStyleCancel, nullptr));
        UIAlertControllerPrivate::show(alert);
    });
}
}  // namespace

void InfoViewCtrl::viewDidLoad() {
    UIViewController::viewDidLoad();
    // The two lists are parallel and indexed by row, so they must keep the same length and order.
    // They are filled before the table is installed, so that the rows are there when it first asks
    // for them.
    textLabelArray_ = {"About", "Rate It"};
    textLabelImgArray_ = {"about.png", "rateIt.png"};
    tableView = SettingsTable::install(*this);
    ZVBackButton::installAsBackItem(*this);
}

void InfoViewCtrl::rateApp() { openPage(SupportAddresses::kStorePage, tableView); }

long InfoViewCtrl::numberOfRowsInSection(const std::shared_ptr<UITableView>&, long) {
    return static_cast<long>(textLabelArray_.size());
}

CGFloat InfoViewCtrl::heightForHeaderInSection(const std::shared_ptr<UITableView>&, long) { return 20; }

std::shared_ptr<UITableViewCell> InfoViewCtrl::cellForRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                                                     const NSIndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    return SettingsTable::row(table, indexPath, textLabelArray_[row], textLabelImgArray_[row], true, 10);
}

void InfoViewCtrl::didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& table, const NSIndexPath& indexPath) {
    table->deselectRowAtIndexPath(indexPath, true);
    // Row 1 is "Rate It" by its place in textLabelArray_; any other row falls through to the About
    // page, so a new entry needs its own branch here.
    if (indexPath.row == 1) {
        rateApp();
        return;
    }
    auto about = std::make_shared<AboutViewCtrl>();
    about->setTitle("About");
    if (auto navigation = navigationController()) navigation->pushViewController(about, true);
}

void AboutViewCtrl::viewDidLoad() {
    UIViewController::viewDidLoad();
    tableView = SettingsTable::install(*this);
    ZVBackButton::installAsBackItem(*this);
}

void AboutViewCtrl::openAppDetails() {
    openPage(SupportAddresses::kMakerWebPage, tableView);
}

// Section 0 is the application row and section 1 the link to the maker's page; the row height,
// cell and selection code all test these numbers.
long AboutViewCtrl::numberOfSectionsInTableView(const std::shared_ptr<UITableView>&) { return 2; }

long AboutViewCtrl::numberOfRowsInSection(const std::shared_ptr<UITableView>&, long) { return 1; }

CGFloat AboutViewCtrl::heightForRowAtIndexPath(const std::shared_ptr<UITableView>&, const NSIndexPath& indexPath) {
    return indexPath.section == 0 ? kAppRowHeight : SettingsTable::kRowHeight;
}

std::shared_ptr<UITableViewCell> AboutViewCtrl::cellForRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                                                      const NSIndexPath& indexPath) {
    if (indexPath.section == 1) {
        auto cell = SettingsTable::row(table, indexPath, "More Apps Details", "", false);
        cell->setAccessoryView(nullptr);
        return cell;
    }
    auto cell = table->dequeueReusableCellWithIdentifier("kAppCell");
    // The dequeue gives null when there is no cell to reuse, and one is made then. The contents
    // are all set below, so a new and a reused cell look alike.
    if (!cell) cell = std::make_shared<UITableViewCell>(UITableViewCellStyleSubtitle, "kAppCell");
    cell->setBackgroundColor(UIColor::whiteColor());
    // No highlight, as a tap on this row does nothing.
    cell->setSelectionStyle(UITableViewCellSelectionStyleNone);
    cell->imageView()->setImage(UIImage::imageNamed("about_appIcon.png"));
    cell->textLabel()->setText("Drivlo");
    cell->textLabel()->setFont(UIFont::fontWithName("Avenir-Medium", 17));
    cell->textLabel()->setTextColor(AppConstants::app_tablecell_text_color());
    cell->detailTextLabel()->setText(stringWithFormat("v%@", AppVersion::shortVersionString()));
    cell->detailTextLabel()->setFont(UIFont::fontWithName("Avenir-Oblique", 15));
    cell->detailTextLabel()->setTextColor(AppConstants::app_theme_color());
    return cell;
}

void AboutViewCtrl::didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& table, const NSIndexPath& indexPath) {
    table->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section == 1) openAppDetails();
}
