#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/UITableView.h"
#include "platform/ui/UIViewController.h"

class UIButton;

// The log file's name, size and creation date, with buttons to show the log,
// mail it or start it afresh. Opened from the diagnostic row of the mileage settings.
class LogDetailsViewController : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    void viewDidLoad() override;

    // Lays the log page over the whole window.
    void showLogBtnTapped();
    void emailLogBtnTapped();
    // Asks first: the log cannot be had back.
    void clearLogBtnTapped();
    // An empty "Log.txt" in place of the old one.
    void clearLog();
    // Zips the log and offers the mail when the device can send mail.
    void sendLogEmail();
    // A byte count in the largest unit it exceeds: 1024 bytes stays "1024.00 bytes", 1025 is "1.00 KB".
    static std::string transformedValue(std::uint64_t bytes);

    long numberOfSectionsInTableView(const std::shared_ptr<UITableView>& tableView) override;
    long numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                           const NSIndexPath& indexPath) override;

    std::shared_ptr<UITableView> tableView;
    std::string logPath_;
    std::shared_ptr<UIButton> showLogBtn_;
    std::shared_ptr<UIButton> emailLogBtn_;
    std::shared_ptr<UIButton> clearLogBtn_;

private:
    std::shared_ptr<UIButton> addButton(const std::shared_ptr<UIView>& into, CGRect frame, const char* title,
                                        void (LogDetailsViewController::*action)());
};
