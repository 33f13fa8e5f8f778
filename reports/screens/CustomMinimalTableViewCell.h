#pragma once
#include <memory>

#include "platform/ui/NSIndexPath.h"
#include "platform/ui/UITableViewCell.h"
#include "shell/controls/CornerMarkView.h"
#include "store/TripDataEx.h"

class TripDataDBInterface;
class UIButton;
class UIImageView;

// A display-only trip card of the top-expense list: date, deduction, distance
// and unit, times, addresses, vehicle, the purpose in its type's colour with
// the corner mark, and marks for expenses and receipt photos. Its interface
// file is "CustomMinimalTableViewCell".
class CustomMinimalTableViewCell : public UITableViewCell {
public:
    static constexpr CGFloat kHeight = 176;

    explicit CustomMinimalTableViewCell(std::string reuseIdentifier);

    void awakeFromNib() override;
    void rowNum(long row, std::shared_ptr<void> observer);
    void setIndexPath_(const NSIndexPath& indexPath) { indexPath_ = indexPath; }
    void setTags(long row, const std::shared_ptr<TripDataEx>& trip);
    void setTags(long row);
    void updateCellView(const std::shared_ptr<TripDataEx>& trip);
    void setMileageType(const std::string& type, const std::string& purpose);
    void showHideMileageLabel(bool hide);
    void showHideVehicleImage(bool hide);
    std::shared_ptr<CornerMarkView> drawTriangle(CGRect rect);

    CGSize sizeThatFits(CGSize size) const override;
    void layoutSubviews() override;

    std::shared_ptr<UIView> contentView_;
    std::shared_ptr<UIButton> dateBtn_;
    std::shared_ptr<UILabel> amountLbl_;
    std::shared_ptr<UILabel> distanceLbl_;
    std::shared_ptr<UILabel> unitLbl_;
    std::shared_ptr<UILabel> fromTimeLbl_;
    std::shared_ptr<UILabel> toTimeLbl_;
    std::shared_ptr<UILabel> fromAddressLbl_;
    std::shared_ptr<UILabel> toAddressLbl_;
    std::shared_ptr<UIButton> vehicleBtn_;
    std::shared_ptr<UILabel> vehicleLabel_;
    std::shared_ptr<UIButton> categoryBtn_;
    std::shared_ptr<UIView> triangleView_;
    std::shared_ptr<UIImageView> expenseView_;
    std::shared_ptr<UIImageView> imageReceiptView_;
    std::shared_ptr<CornerMarkView> triangleShapeLayer_;
    std::shared_ptr<TripDataDBInterface> tripDBInterface_;
    // The list controller; held weakly, as the list holds this cell.
    std::weak_ptr<void> observer_;
    NSIndexPath indexPath_;

private:
    void build();
    // The card and its texts at the cell's width.
    void layOutCard();
};

// Registers the interface file "CustomMinimalTableViewCell" unless one is registered.
void registerCustomMinimalTableViewCellNib();
