/*
 * Gives callers one object through which to reach the three layouts it creates. The heading
 * operations do more than read: they run initDataSizes, which fills the lists that the style
 * operations work from. Each wrapper has its own layouts, so a heading asked of one wrapper
 * prepares nothing in another.
 */
#include "reports/LayoutWrapper.h"

LayoutWrapper::LayoutWrapper()
    : mileageLayout_(std::make_shared<MileageTableLayout>()),
      expenseLayout_(std::make_shared<MileageExpenseLayout>()),
      headerLayout_(std::make_shared<MileageHeaderLayout>()) {}

ReportRow LayoutWrapper::getHeaderLayoutHeading() {
    headerLayout_->initDataSizes();
    return headerLayout_->getHeadingArray();
}

FieldAttributes LayoutWrapper::getHeaderFieldAttrArr() { return headerLayout_->getFieldAttributeArr(); }

// Each call chooses the columns anew, so styles and total columns follow the options of the latest
// call.
ReportRow LayoutWrapper::getMileageTableLayoutHeading(const std::vector<std::shared_ptr<ReportOptionData>>& options) {
    mileageLayout_->initDataSizes(options);
    return mileageLayout_->getHeadingArray();
}

FieldAttributes LayoutWrapper::getMileageFieldAttrArr() { return mileageLayout_->getFieldAttributeArr(); }

std::vector<std::int32_t> LayoutWrapper::getMileagePageTotalColumnsArr() {
    return mileageLayout_->getPageTotalColumns();
}

ReportRow LayoutWrapper::getExpenseTableLayoutHeading() {
    expenseLayout_->initDataSizes();
    return expenseLayout_->getHeadingArray();
}

FieldAttributes LayoutWrapper::getExpenseFieldAttrArr() { return expenseLayout_->getFieldAttributeArr(); }

// The expense layout sets this list in its constructor, so unlike the styles it doesn't depend on
// the heading.
std::vector<std::int32_t> LayoutWrapper::getExpensePageTotalColumnsArr() {
    return expenseLayout_->getPageTotalColumns();
}

std::shared_ptr<FieldAttribute> LayoutWrapper::getHeaderTableFA() { return headerLayout_->getFieldAttribute(); }
std::shared_ptr<FieldAttribute> LayoutWrapper::getMileageTableFA() { return mileageLayout_->getFieldAttribute(); }
std::shared_ptr<FieldAttribute> LayoutWrapper::getExpenseTableFA() { return expenseLayout_->getFieldAttribute(); }
