/*
 * Shows the report settings as a table and writes each change straight back to the query. The view
 * keeps its own copies of the name, mileage type and format for drawing cells; updateExportData
 * fills them from the query, and the edit handlers update copy and query together. Cells are built
 * anew on each request from those copies, so a reload is what makes a change visible. Text typed
 * in the name field reaches the query only through textFieldDidEndEditing, which is why
 * commitEditing must run before the query is used.
 */
#include "reports/screens/ExportTableView.h"

#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UISwitch.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIToolbar.h"
#include "reports/screens/ReportOptionsView.h"
#include "reports/screens/ReportScreenStyle.h"
#include "shell/controls/ZVShadowTableViewCell.h"
#include "store/AppConstants.h"

namespace {
constexpr long kSettingsSection = 0;
constexpr long kOptionsSection = 1;
// Row numbers of the settings section only. The options section's single row is also 0, so code
// that tells rows apart has to test the section first.
constexpr long kNameRow = 0;
constexpr long kTypeRow = 1;
constexpr long kFormatRow = 2;
}  // namespace

std::shared_ptr<ExportTableView> ExportTableView::create(CGRect frame) {
    // The table is wired here and not in the constructor, because it needs a shared pointer to the
    // view and none exists until make_shared has returned.
    auto view = std::make_shared<ExportTableView>(Token{}, frame);
    view->tableView = ReportScreenStyle::insetGroupedTable(CGRectMake(0, 0, frame.size.width, frame.size.height));
    // A negative top inset pulls the content up by 10 points.
    view->tableView->setContentInset(UIEdgeInsets{-10, 0, 0, 0});
    view->tableView->setScrollEnabled(false);
    view->tableView->setDataSource(view);
    view->tableView->setDelegate(view);
    view->addSubview(view->tableView);
    view->updateExportData();
    return view;
}

ExportTableView::ExportTableView(Token, CGRect frame) : UIView(frame) {}

// Refreshes the copies before reloading, since the cells are drawn from them and not from the
// query.
void ExportTableView::setExpReportData_(const std::shared_ptr<ReportQuery>& query) {
    expReportData_ = query;
    updateExportData();
    tableView->reloadData();
}

void ExportTableView::updateExportData() {
    // Until a query is set the copies stay empty; an empty format is drawn as PDF.
    if (!expReportData_) return;
    employeeName_ = expReportData_->emp_name_;
    mileageType_ = expReportData_->mileType_;
    fileFormatType_ = expReportData_->fileType_;
}

void ExportTableView::didMileageTypeSelected(const std::string& mileType) {
    mileageType_ = mileType;
    if (expReportData_) expReportData_->mileType_ = mileType;
    tableView->reloadData();
}

void ExportTableView::fileFormatSwitchTapped(const std::shared_ptr<UISwitch>& formatSwitch) {
    // A null switch counts as off and so selects CSV.
    fileFormatType_ = formatSwitch && formatSwitch->isOn() ? "PDF" : "CSV";
    if (expReportData_) expReportData_->fileType_ = fileFormatType_;
    // Rebuilding this one row brings its text in line with the switch and leaves the other cells,
    // the name field among them, in place.
    tableView->reloadRowsAtIndexPaths({NSIndexPath::indexPathForRow(kFormatRow, kSettingsSection)},
                                      UITableViewRowAnimationNone);
}

std::shared_ptr<UIToolbar> ExportTableView::createTextFieldToolbar(const std::shared_ptr<UITextField>& textField) {
    auto toolbar = std::make_shared<UIToolbar>(CGRectMake(textField->frame().size.width - 50, 0, 50, 44));
    std::weak_ptr<ExportTableView> weak = std::static_pointer_cast<ExportTableView>(shared_from_this());
    // The flexible space takes up the free width and pushes "Done" to the right end.
    toolbar->setItems({std::make_shared<UIBarButtonItem>(UIBarButtonSystemItemFlexibleSpace, nullptr),
                       std::make_shared<UIBarButtonItem>("Done", UIBarButtonItemStylePlain, [weak] {
                           if (auto self = weak.lock()) self->doneToolbarTapped();
                       })});
    return toolbar;
}

void ExportTableView::doneToolbarTapped() {
    if (selectedTextField_) selectedTextField_->resignFirstResponder();
}

// Giving up first responder makes the field call textFieldDidEndEditing, which stores the name.
// The isEditing test makes a second call harmless, as when notify commits and generate then does
// so again.
void ExportTableView::commitEditing() {
    if (selectedTextField_ && selectedTextField_->isEditing()) selectedTextField_->resignFirstResponder();
}

bool ExportTableView::textFieldShouldBeginEditing(const std::shared_ptr<UITextField>& textField) {
    // Remembers the field being edited, since cells are rebuilt on reload and the field object can
    // change with them.
    selectedTextField_ = textField;
    return true;
}

void ExportTableView::textFieldDidEndEditing(const std::shared_ptr<UITextField>& textField) {
    employeeName_ = textField->text();
    if (expReportData_) expReportData_->emp_name_ = employeeName_;
}

long ExportTableView::numberOfSectionsInTableView(const std::shared_ptr<UITableView>&) { return 2; }

long ExportTableView::numberOfRowsInSection(const std::shared_ptr<UITableView>&, long section) {
    return section == kSettingsSection ? 3 : 1;
}

std::shared_ptr<UITableViewCell> ExportTableView::cellForRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                                                        const NSIndexPath& indexPath) {
    // A new cell is made each time instead of reusing one, so no labels, field or switch from
    // another row can be left in it.
    auto cell = std::make_shared<UITableViewCell>(UITableViewCellStyleDefault, "kCell");
    const CGFloat c = table->bounds().size.width;
    const CGFloat w = c / 2 - 15;
    const bool format = indexPath.section == kSettingsSection && indexPath.row == kFormatRow;

    auto title = ReportScreenStyle::label(CGRectMake(15, 0, table->bounds().size.width / 2, 50), "", 17);
    title->setTag(kTitleTag);
    title->setTextColor(AppConstants::app_tablecell_text_color());
    title->setAdjustsFontSizeToFitWidth(true);
    title->setNumberOfLines(2);
    cell->contentView()->addSubview(title);

    // Right-aligned text ends 20 points from the edge, or 75 in the format row to leave room for
    // the switch. For c = 345, w is 157.5: a plain value starts at 167.5 and ends at 325, the
    // format value starts at 112.5 and ends at 270.
    auto value = ReportScreenStyle::label(CGRectMake(format ? c - w - 15 - 60 : c - w - 20, 0, w, 50), "", 17);
    value->setTag(kValueTag);
    value->setTextAlignment(NSTextAlignment::Right);
    value->setTextColor(AppConstants::app_theme_color());
    value->setAdjustsFontSizeToFitWidth(true);
    cell->contentView()->addSubview(value);

    // Row 0 exists in both sections, so the options row gets a field too; it is hidden there and
    // given no text.
    if (indexPath.row == 0) {
        auto field = std::make_shared<UITextField>(CGRectMake(c - w - 20, 0, w, 50));
        field->setTag(kFieldTag);
        field->setDelegate(std::static_pointer_cast<ExportTableView>(shared_from_this()));
        field->setFont(ReportScreenStyle::avenir(17));
        field->setTextColor(AppConstants::app_theme_color());
        field->setTextAlignment(NSTextAlignment::Right);
        field->setPlaceholder("Employee Name");
        field->setInputAccessoryView(createTextFieldToolbar(field));
        field->setHidden(indexPath.section == kOptionsSection);
        cell->contentView()->addSubview(field);
        if (indexPath.section == kSettingsSection) field->setText(employeeName_);
    }

    // Tested before the row numbers, because this row is 0 as well and would otherwise be titled
    // "Employee Name".
    if (indexPath.section == kOptionsSection) {
        title->setText("Report Options");
        cell->setAccessoryType(UITableViewCellAccessoryDisclosureIndicator);
    } else if (indexPath.row == kNameRow) {
        title->setText("Employee Name");
    } else if (indexPath.row == kTypeRow) {
        title->setText("Mileage Type");
        value->setText(mileageType_);
    } else {
        title->setText("Report Format");
        value->setText(fileFormatType_.empty() ? "PDF" : fileFormatType_);
        auto formatSwitch = std::make_shared<UISwitch>();
        formatSwitch->setOn(fileFormatType_ == "PDF" || fileFormatType_.empty());
        // The switch sits in a cell of this view's own table, so a strong capture could form a
        // cycle and keep the view alive.
        std::weak_ptr<ExportTableView> weak = std::static_pointer_cast<ExportTableView>(shared_from_this());
        formatSwitch->addTarget(UIControlEventValueChanged, [weak](const std::shared_ptr<UIControl>& sender) {
            if (auto self = weak.lock()) self->fileFormatSwitchTapped(std::dynamic_pointer_cast<UISwitch>(sender));
        });
        cell->setAccessoryView(formatSwitch);
    }
    return ZVShadowTableViewCell::setMinimumShadowForCell(table, cell, indexPath);
}

std::string ExportTableView::titleForHeaderInSection(const std::shared_ptr<UITableView>&, long section) {
    return section == kOptionsSection ? "Optional fields to show in the reports" : "";
}

CGFloat ExportTableView::heightForRowAtIndexPath(const std::shared_ptr<UITableView>&, const NSIndexPath&) {
    return 50;
}

CGFloat ExportTableView::heightForHeaderInSection(const std::shared_ptr<UITableView>&, long section) {
    // In a UIKit grouped table a height of 0 asks for the default header, so a tiny positive value
    // is used to make it all but vanish.
    return section == kOptionsSection ? 30 : 0.001;
}

void ExportTableView::didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                              const NSIndexPath& indexPath) {
    table->deselectRowAtIndexPath(indexPath, true);
    auto window = AppConstants::keyWindow();
    if (indexPath.section == kOptionsSection) {
        if (!window || !expReportData_) return;
        window->addSubview(ReportOptionsView::create(AppConstants::appPageFrame(), expReportData_));
    } else if (indexPath.row == kNameRow) {
        // Asks the table for the cell on display, not this class's builder, which would return a
        // fresh cell with a field that is not on screen. The cell can be null, hence the check.
        auto cell = table->cellForRowAtIndexPath(indexPath);
        if (auto field = cell ? std::dynamic_pointer_cast<UITextField>(cell->contentView()->viewWithTag(kFieldTag))
                              : nullptr)
            field->becomeFirstResponder();
    } else if (indexPath.row == kTypeRow) {
        // Ends the name's editing first, which stores the name and puts the keyboard away before
        // the picker covers the window.
        if (selectedTextField_) selectedTextField_->resignFirstResponder();
        if (!window) return;
        auto picker = ExportMileageListView::create(window->bounds(), mileageType_);
        // The picker holds its delegate weakly and reports the choice through
        // didMileageTypeSelected. It opens with the current type as its selection.
        picker->delegate = std::static_pointer_cast<ExportTableView>(shared_from_this());
        window->addSubview(picker);
    }
}
