#include "tests/app/walker/WalkerTable.h"

#include "platform/ui/UIButton.h"
#include "tests/app/walker/WindowWalker.h"
#include "trips/history/SwipeTableViewCell.h"

namespace {
// The trash icon of the front-most trip card.
std::shared_ptr<UIView> cardTrash(WindowWalker& walker) {
    return walker.shown([](const UIView& view) {
        for (auto above = view.superview(); above; above = above->superview())
            if (auto cell = std::dynamic_pointer_cast<SwipeTableViewCell>(above)) return cell->deleteBtn_.get() == &view;
        return false;
    });
}
}  // namespace

const std::vector<TabWalks>& walkerTable() {
    static const std::vector<TabWalks> table = {
        {"Home", 0, {}},
        {"AllTrips", 1,
         {
             {"the trash icon of a card", {click("trash icon", cardTrash)}, "history-trash"},
             {"Sort", {click("Sort")}},
             {"a card opens the editor", {click("Client visit")}},
             {"the month opens its picker", {click("Mar 2024")}},
         }},
        {"Reports", 3,
         {
             {"Send via Email",
              {click("Export PDF/CSV Report"), click("Send PDF / CSV Report via Email")},
              "reports-send-email"},
             {"Year to Date Report", {click("Year to Date Report")}},
             {"Top Expense Report", {click("Top Expense Report")}},
         }},
        {"Settings", 4,
         {
             {"Support", {click("Support")}, "settings-support"},
             {"Backup Now", {click("Backup / Restore"), click("Email Backup"), click("Backup Now")}, "backup-now"},
             {"the Year row of the Mileage Rate screen",
              {click("Mileage Settings"), click("Mileage rates"), click("Year")},
              "mileage-rate-year"},
             {"Capture Short Trips", {click("Capture Short Trips")}},
             {"Alerts", {click("Alerts")}},
             {"Info", {click("Info")}},
             {"Expense category", {click("Mileage Settings"), click("Expense category")}},
             {"Currency", {click("Mileage Settings"), click("Currency")}},
         }},
    };
    return table;
}
