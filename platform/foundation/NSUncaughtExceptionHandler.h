#pragma once
#include <functional>
#include <string>
#include <vector>

// What the handler hears of an exception that nothing caught: its description
// and the call stack's symbols at the point the process is ending.
using NSUncaughtExceptionHandler =
    std::function<void(const std::string& description, const std::vector<std::string>& callStackSymbols)>;

// Installs the process's one handler; after it ran the process aborts, as the
// platform ends it. An exception whose description cannot be read is "unknown exception".
void NSSetUncaughtExceptionHandler(NSUncaughtExceptionHandler handler);
