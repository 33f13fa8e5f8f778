/*
 * Reports an exception nothing caught, then ends the process. Installing a handler stores it and
 * makes onTerminate the terminate handler, which passes it the exception's description and the
 * stack's symbols before aborting. With an empty handler the abort still follows.
 */
#include "platform/foundation/NSUncaughtExceptionHandler.h"

#include <execinfo.h>

#include <cstdlib>
#include <exception>
#include <memory>

namespace {
NSUncaughtExceptionHandler& installed() {
    static NSUncaughtExceptionHandler handler;
    return handler;
}

std::string describeCurrentException() {
    auto current = std::current_exception();
    if (!current) return "terminate without an exception";
    try {
        std::rethrow_exception(current);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "unknown exception";
    }
}

std::vector<std::string> callStackSymbols() {
    void* frames[64];
    const int count = backtrace(frames, 64);
    // One malloc'd block holds the array and its strings, so a single free releases both. It is
    // null when memory runs out, which leaves the list empty.
    std::unique_ptr<char*, decltype(&std::free)> names(backtrace_symbols(frames, count), &std::free);
    std::vector<std::string> symbols;
    for (int i = 0; names && i < count; ++i) symbols.emplace_back(names.get()[i]);
    return symbols;
}

[[noreturn]] void onTerminate() {
    if (auto& handler = installed()) handler(describeCurrentException(), callStackSymbols());
    std::abort();
}
}  // namespace

void NSSetUncaughtExceptionHandler(NSUncaughtExceptionHandler handler) {
    installed() = std::move(handler);
    std::set_terminate(onTerminate);
}
