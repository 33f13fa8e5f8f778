/*
 * Supplies a picker row, reusing a cell where the table has one and building it otherwise. Text,
 * colour and tick are written on every call, so nothing from an earlier row remains.
 */
#include "reports/screens/TickRow.h"

#include "platform/graphics/UIImage.h"
#include "reports/screens/ReportScreenStyle.h"
#include "store/AppConstants.h"

std::shared_ptr<UITableViewCell> TickRow::cell(const std::shared_ptr<UITableView>& table, const std::string& text,
                                               bool chosen) {
    auto cell = table->dequeueReusableCellWithIdentifier("kCell");
    const CGFloat width = table->bounds().size.width;
    if (!cell) {
        cell = std::make_shared<UITableViewCell>(UITableViewCellStyleSubtitle, "kCell");
        cell->setSelectionStyle(UITableViewCellSelectionStyleNone);
        // Ends where the tick begins: at 300 wide the text runs from 15 to 270 and the tick starts
        // at 270.
        auto label = ReportScreenStyle::label(CGRectMake(15, 0, width - 45, 50), "", 17);
        label->setTag(kLabelTag);
        cell->contentView()->addSubview(label);
        auto tick = std::make_shared<UIImageView>(CGRectMake(width - 30, 19.75, 13.5, 10.5));
        tick->setImage(UIImage::imageNamed("tickIcon"));
        tick->setTag(kTickTag);
        cell->contentView()->addSubview(tick);
    }
    // Expects the tagged views made above, so no other cell layout may share the "kCell"
    // identifier in the same table.
    auto label = std::dynamic_pointer_cast<UILabel>(cell->contentView()->viewWithTag(kLabelTag));
    label->setText(text);
    label->setTextColor(chosen ? AppConstants::app_tablecell_highlighted_text_color() : AppConstants::lightGrayColor());
    cell->contentView()->viewWithTag(kTickTag)->setHidden(!chosen);
    return cell;
}
