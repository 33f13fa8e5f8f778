#pragma once
#include <optional>
#include <string>

// The person's session bus: the one named by DBUS_SESSION_BUS_ADDRESS or the
// socket in the user's runtime folder, never one started for us. A bus may
// take the connection and then never answer, so whoever would wait on it asks
// here first, within a bound.
namespace SessionBus {
// Its address; empty when the session names none.
std::string address();
// Nothing when the bus at `address` let us in and answered our greeting
// (its "Hello") within `timeoutMs`; else why not.
std::optional<std::string> unanswered(const std::string& address, int timeoutMs);
}  // namespace SessionBus
