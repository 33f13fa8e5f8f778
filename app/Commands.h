#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class DrivloAppDelegate;
class LocationSource;
class UNNotification;

// The main job's commands. Each runs on the launched application and returns
// the process exit status.
namespace Commands {
// Prints each notice as it is delivered.
void printNotices();
// Prints one notice ("Notice: title - body").
void printNotice(const std::shared_ptr<UNNotification>& notice);
// Prints each permission the system asks the user for.
void watchPermissions();
// After launch: on a first run passes onboarding and the sign-in gate as a new
// user would (a purpose tapped, Continue on each page, the form of the login
// screen filled in and sent; signed in there instead when the service already
// knows the address); then the main interface. Prints each screen passed.
// False, after saying why, when the service refused or did not answer in time.
bool passStartUp(DrivloAppDelegate& app);
// Seconds the application runs before a replay's first fix.
inline constexpr double kReplayLeadIn = 60;
// The fixes to replay: the GPX file's, or the sample drive's this morning.
// Nothing (after saying why) when the file cannot be read.
std::shared_ptr<LocationSource> replaySource(const std::optional<std::string>& gpxFile);
// Replays the fixes with automatic detection on, then lists the trips recorded
// and writes the reports of the replayed days.
int replay(DrivloAppDelegate& app, const std::shared_ptr<LocationSource>& source, bool realTime);
// Mails a backup of the store to the signed-in account's address, as the
// person would, and waits (bounded) for the mail program's answer: 0 once it
// took the mail (kept in "Sent") or when sending is off (kept in the Outbox,
// and said so); 1, saying why, when it could not be sent (the program did
// not answer in time, refused it for now, or for good: then it is set aside).
int backup();
// Whether `path` names a regular file (links followed) for open-file; when
// not, says on stderr what is there instead ("No such file", a folder, a
// FIFO, a device, a link that leads round in a circle), never waiting on it.
bool isFileToOpen(const std::string& path);
// `drivlo open-file FILE` while another Drivlo holds the container: the file
// goes to that one's window, which asks as at start (0); when no window takes
// it, the person is told on the desktop (a notice) and on stderr (1); 2 when
// `path` is no file.
int handToWindow(const std::string& path);
// Opens a file with the application, as the user opening an attachment would,
// and answers the restore question with `answerYes`; 2 when `path` is no file.
int openFile(DrivloAppDelegate& app, const std::string& path, bool answerYes);
// The longest a command waits at its end for the cloud to answer what it was asked.
inline constexpr double kCloudWritesGrace = 10;
// Lets what the run asked of the cloud database land or fail before the
// command ends (closing the run loop would cut it off), for at most
// kCloudWritesGrace of real time; says on stderr what did not land.
void finishCloudWrites();
// Lets a message the mail program has when the command ends be answered
// (within the program's bound) and hands no other over, so a program that
// took a message is never ended before its answer is seen.
void finishMail();
// The longest a command waits for the mail program's answer: the program is
// ended at its own bound (MailTransport::answerWait), so this only guards
// against an answer that cannot come.
std::chrono::steady_clock::duration mailAnswerGuard();
// Confirms the signed-up account's address with the code of the mail the
// service sent it; says what came of it.
int verifyEmail(const std::string& code);
// Shows the application in a window until it is closed, on the real clock (a
// first run shows onboarding and the sign-up, passed by the person); the
// location comes from `source` (replayed at real pace from now) or from gpsd
// at `gpsd` ("HOST:PORT"), with automatic detection on for that drive once the
// main interface exists, never stored; else there is none and detection
// follows the person's setting. Says so on stderr and fails when there is no
// display (1) or the address is malformed (2); the notices go to the
// desktop's notification service, printed when the session has none; 0 once the window is closed, by
// its close button or by SIGINT or SIGTERM, which SDL turns into the same quit
// while the window is open.
// With `openedFile`, the file is opened with the application once the main
// interface shows, as a tap on a mail's attachment opens it (a backup asks
// whether to restore it); 2 when `openedFile` is no file (isFileToOpen).
// Files handed over while the window is open (handToWindow) are opened the
// same way, the window brought forward.
int app(DrivloAppDelegate& delegate, const std::shared_ptr<LocationSource>& source, const std::optional<std::string>& gpsd,
        const std::optional<std::string>& openedFile = std::nullopt);
// Installs, for the user (XDG_DATA_HOME), the desktop entry that opens a
// backup file (*.dlb) with `executable open-file FILE` (through a launcher at
// a path the desktop's tools can run, whatever `executable`'s path holds),
// the file's type and the application's icon, and makes the entry the user's
// choice for the type; refused when the data folder's own path is not plain.
int installDesktop(const std::string& executable);
}  // namespace Commands

// Runs what outside programs and services answer until `answered` holds or
// the wait on the real clock runs out. The virtual clock stands still
// meanwhile: only the answers move.
bool waitForAnswer(const std::function<bool()>& answered,
                   std::chrono::steady_clock::duration wait = std::chrono::seconds(30));

// The user taps the button of each alert on screen, front first, saying so.
void acknowledgeAlerts();

// Lets the application run for a while (at once on the virtual clock, at the
// real pace on the real one) and prints what came on screen meanwhile.
void settle(double seconds);
