#pragma once
#include <memory>
#include <string>

// The two texts of one result code: one for the log, one for the user.
struct AppErrorMessage {
    std::string message_;
    std::string userMessage_;
};

// The numbered result of a backup, restore or undo step.
struct AppError {
    long code_ = 0;
    // nullptr for a code that is not in the table.
    std::shared_ptr<AppErrorMessage> appErrMessage_;
};

// The title and message of the alert that follows a restore or an undo.
struct RestoreMessageData {
    std::string title_;
    std::string message_;
};
