#pragma once
#include <optional>
#include <string>

typedef struct _GDBusConnection GDBusConnection;
typedef struct _GSubprocessLauncher GSubprocessLauncher;

// The person's session bus: the one named by DBUS_SESSION_BUS_ADDRESS or the
// socket in the user's runtime folder, never one started for us. A bus may
// take the connection, or answer for a while, and then never answer again,
// so every wait on it here is bounded.
namespace SessionBus {
// Its address; empty when the session names none.
std::string address();
// Keeps the libraries of the process (SDL's) off the bus for good: they wait
// on it without a bound, and a bus may answer at first and then stall. The
// environment names an unusable bus from now on, at whatever moment a
// library reads it; address() and the programs the process runs (see
// passToProgram) keep the session's own. Call while the process has one
// thread only.
void hideFromLibraries();
// A program started through `launcher` gets the session's own bus address,
// as the environment held it before hideFromLibraries.
void passToProgram(GSubprocessLauncher* launcher);
// A connection to the bus at `address` that let us in and answered our
// greeting (its "Hello") within `timeoutMs`, ours to unref; nothing, and
// `*failure` says why, otherwise. It is not GLib's own kind of bus
// connection (whose greeting cannot be bounded): the bus sends it no signals
// until a match rule is added (addMatch); every call on it is to be bounded.
GDBusConnection* connect(const std::string& address, int timeoutMs, std::string* failure);
// Lets go of a connection from connect, without waiting on the bus.
void disconnect(GDBusConnection* bus);
// Asks the bus on `bus` for the signals `rule` matches; nothing when it
// agreed within `timeoutMs`, else why not.
std::optional<std::string> addMatch(GDBusConnection* bus, const std::string& rule, int timeoutMs);
}  // namespace SessionBus
