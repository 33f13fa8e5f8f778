#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSKeyedArchiver.h"

// One reminder of the rating popup: due from its date, used once fired.
class AppRatingRecord : public NSCoding {
public:
    NSDate fireDate_;
    bool isFired_ = false;

    void encodeWithCoder(NSCoder& coder) const override;
    std::string className() const override { return "AppRatingRecord"; }
    static std::shared_ptr<AppRatingRecord> initWithCoder(const NSCoder& coder);
};

namespace AppRatingRecords {
// The stored reminders (none when there is no list or it cannot be read).
std::vector<std::shared_ptr<AppRatingRecord>> stored();
void store(const std::vector<std::shared_ptr<AppRatingRecord>>& records);
// Three reminders due 7, 21 and 49 days after the stored install date,
// replacing the stored list; the install and version steps call it.
void setAppReminderArray();
}  // namespace AppRatingRecords
