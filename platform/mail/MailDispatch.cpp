/*
 * Moves messages out of the Outbox through the mail program and files each by the answer. send()
 * for one message and sendNext() for a round both go through handOver(), which marks the file,
 * starts the program and reports to a callback. sendKept() starts a round over a list of files,
 * and sendNext() calls itself from each answer until the list ends. Failures lead to
 * scheduleRetry(), whose timer calls sendKept() again. All of them share one State without a lock,
 * and its generation number tells callbacks from before a reset apart.
 */
#include "platform/mail/MailDispatch.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemLog.h"
#include "platform/mail/MailOutbox.h"
#include "platform/mail/MailTransport.h"

namespace fs = std::filesystem;

namespace {
constexpr double kFirstRetry = 60;
constexpr double kLongestRetry = 3600;

struct State {
    int withProgram = 0;  // messages handed over, not answered yet
    bool roundUnderWay = false;
    bool retryPending = false;
    bool stopped = false;
    int failedRounds = 0;
    // Bumped by a reset, so a try scheduled before it does nothing.
    unsigned generation = 0;
    MailDispatch::SetAsideListener setAsideListener;
};

State& state() {
    static State shared;
    return shared;
}

void scheduleRetry() {
    auto& s = state();
    // Counted even when a try is already waiting: that try keeps its time, and the one after it
    // waits longer.
    ++s.failedRounds;
    if (s.retryPending) return;
    s.retryPending = true;
    const unsigned generation = s.generation;
    RunLoop::main().postAfter(MailDispatch::retryDelay(s.failedRounds), [generation] {
        if (state().generation != generation) return;
        // Cleared before the round starts, or a failure in that round could not schedule the next
        // try.
        state().retryPending = false;
        MailDispatch::sendKept();
    });
}

// What came of one hand-over, for the round.
struct HandOver {
    MailDispatch::Result result;
    std::string subject;
    bool programFailed = false;
    bool skipped = false;  // nothing was handed over
};

void handOver(const fs::path& program, const fs::path& file, std::function<void(const HandOver&)> done) {
    HandOver outcome;
    // A skipped message reaches `done` before handOver() returns, and its file stays in the
    // Outbox.
    if (state().stopped) {
        outcome.skipped = true;
        outcome.result.failure = "the mail was not handed to the mail program: Drivlo is ending";
        outcome.result.file = file;
        done(outcome);
        return;
    }
    fs::path marked;
    std::string why;
    const int message = MailOutbox::handOver(file, &marked, &why);
    if (message < 0) {
        SystemLog::write("MailDispatch: " + file.filename().string() + " is not sent: " + why);
        outcome.skipped = true;
        outcome.result.failure = why;
        done(outcome);
        return;
    }
    // Read now, while the file is still at `marked`; the answer moves it elsewhere.
    outcome.subject = MailOutbox::subject(marked);
    ++state().withProgram;
    const unsigned generation = state().generation;
    MailTransport::send(program, message, [marked, generation, outcome, done = std::move(done)](
                                              const MailTransport::Answer& answer) mutable {
        // A reset has set the count to zero, so an answer from before it must not take it to -1.
        // The file is still moved as the answer says.
        if (state().generation == generation) --state().withProgram;
        auto& result = outcome.result;
        result.failure = answer.failure;
        outcome.programFailed = answer.programFailed;
        if (!answer.failure) {
            result.file = MailOutbox::markSent(marked, &result.notKept);
        } else if (answer.refused) {
            SystemLog::writeEachLine("The mail server refused " + marked.filename().string() + " for good: ", *answer.failure);
            result.file = MailOutbox::setAside(marked);
            // An empty path means the file could not be set aside. The callers then treat the
            // message as refused for now and schedule another try.
            result.setAside = !result.file.empty();
        } else {
            SystemLog::writeEachLine("The mail program did not take " + marked.filename().string() + ": ", *answer.failure);
            MailOutbox::putBack(marked);
            result.file = MailOutbox::directory() / marked.filename();
        }
        done(outcome);
    });
}

void sendNext(fs::path program, std::shared_ptr<std::vector<fs::path>> kept, std::size_t next, bool failed) {
    auto& s = state();
    if (next == kept->size() || s.stopped) {
        // Only a round without a failure sets the waiting time back to its start. With three
        // messages and the second refused for now, the third is still sent and `failed` arrives
        // here as true.
        s.roundUnderWay = false;
        if (failed) scheduleRetry();
        else s.failedRounds = 0;
        return;
    }
    const unsigned generation = s.generation;
    handOver(program, (*kept)[next], [program, kept, next, failed, generation](const HandOver& outcome) {
        if (state().generation != generation) return;
        if (outcome.result.setAside && state().setAsideListener)
            state().setAsideListener(outcome.subject, *outcome.result.failure, outcome.result.file);
        if (outcome.programFailed) {
            // The program itself cannot take any: the rest waits for the next try.
            state().roundUnderWay = false;
            scheduleRetry();
            return;
        }
        // One message refused, for good or for now, holds none of the others.
        const bool refusedForNow = outcome.result.failure && !outcome.result.setAside && !outcome.skipped;
        // Skipped messages and those set aside do not count as failures here, so they alone bring
        // no retry.
        sendNext(program, kept, next + 1, failed || refusedForNow);
    });
}
}  // namespace

namespace MailDispatch {
void send(const fs::path& program, const fs::path& file, Completion completion) {
    handOver(program, file, [completion = std::move(completion)](const HandOver& outcome) {
        const bool failed = outcome.result.failure && !outcome.result.setAside;
        // A message sent on its own may be under way beside a round, and its failure lengthens the
        // same row of retries.
        if (failed && !outcome.skipped) scheduleRetry();
        completion(outcome.result);
        // The way is open again: what was kept follows.
        if (!outcome.result.failure) sendKept();
    });
}

void sendKept() {
    auto& s = state();
    if (s.roundUnderWay || s.stopped) return;
    const auto program = MailTransport::program();
    if (!program) return;
    // The list is fixed here: a message written during the round waits for a later one, and one
    // that has left the Outbox meanwhile is skipped by handOver().
    auto kept = std::make_shared<std::vector<fs::path>>(MailOutbox::messages());
    if (kept->empty()) return;
    s.roundUnderWay = true;
    sendNext(*program, kept, 0, false);
}

void setSetAsideListener(SetAsideListener listener) { state().setAsideListener = std::move(listener); }

double retryDelay(int failedRounds) {
    // One failure gives 60 seconds, two give 120, six give 1920; seven would give 3840 and are
    // held at 3600. The clamp also makes zero failures count as one.
    const int doublings = std::clamp(failedRounds - 1, 0, 16);
    return std::min(kLongestRetry, kFirstRetry * std::ldexp(1.0, doublings));
}

bool busy() { return state().roundUnderWay || state().withProgram > 0; }

void stopHandingOver() { state().stopped = true; }

bool retryPending() { return state().retryPending; }

void resetForTesting() {
    auto& s = state();
    const unsigned generation = s.generation + 1;
    // Taken out first because the fresh State would drop it; the listener outlasts a reset.
    auto listener = std::move(s.setAsideListener);
    s = State{};
    s.generation = generation;
    s.setAsideListener = std::move(listener);
}
}  // namespace MailDispatch
