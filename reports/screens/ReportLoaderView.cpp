/*
 * Styles the box once at construction and leaves it hidden, so nothing shows until startLoader()
 * is called.
 */
#include "reports/screens/ReportLoaderView.h"

#include "store/AppConstants.h"

ReportLoaderView::ReportLoaderView(CGRect frame) : UIView(frame) {
    setBackgroundColor(UIColor::whiteColor());
    layer()->setCornerRadius(10);
    layer()->setBorderColor(AppConstants::app_theme_color());
    layer()->setBorderWidth(3);
    setUserInteractionEnabled(false);
    setHidden(true);
}
