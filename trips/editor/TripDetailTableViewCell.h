#pragma once
#include <memory>
#include <string>

#include "platform/ui/UITableViewCell.h"

class UIImageView;
class UILabel;
class UITextField;
#include "trips/maps/PlaceContainerView.h"

// One row of the trip editor: icon, title, value (or a small two-line value),
// unit, arrow, the origin and destination block, or an odometer field.
class TripDetailTableViewCell : public UITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "kCell";

    TripDetailTableViewCell(UITableViewCellStyle style, const std::string& identifier);
    void layoutSubviews() override;
    CGSize sizeThatFits(CGSize size) const override;

    std::shared_ptr<UIView> containerView_;
    std::shared_ptr<UIImageView> iconImageView_;
    std::shared_ptr<UILabel> textLabel_;
    std::shared_ptr<UILabel> detailTextLabel_;
    std::shared_ptr<UILabel> miniDetailTextLabel_;
    std::shared_ptr<UILabel> unitLabel_;
    std::shared_ptr<UIImageView> rightArrowImageView_;
    std::shared_ptr<PlaceContainerView> addressContainerView_;
    std::shared_ptr<UIView> pathIconView_;
    std::shared_ptr<UILabel> originTimeLabel_;
    std::shared_ptr<UILabel> originAddressLabel_;
    std::shared_ptr<UILabel> destinationTimeLabel_;
    std::shared_ptr<UILabel> destinationAddressLabel_;
    std::shared_ptr<UITextField> odoTextField_;

private:
    void build();
};
