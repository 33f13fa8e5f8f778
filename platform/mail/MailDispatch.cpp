#include "platform/mail/MailDispatch.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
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
    std::set<fs::path> inFlight;  // handed to the program, not answered yet
    bool roundUnderWay = false;
    bool retryPending = false;
    int failedRounds = 0;
    // Bumped by a reset, so a try scheduled before it does nothing.
    unsigned generation = 0;
};

State& state() {
    static State shared;
    return shared;
}

void scheduleRetry() {
    auto& s = state();
    ++s.failedRounds;
    if (s.retryPending) return;
    s.retryPending = true;
    const unsigned generation = s.generation;
    RunLoop::main().postAfter(MailDispatch::retryDelay(s.failedRounds), [generation] {
        if (state().generation != generation) return;
        state().retryPending = false;
        MailDispatch::sendKept();
    });
}

void handOver(const fs::path& program, const fs::path& file, MailDispatch::Completion completion) {
    state().inFlight.insert(file);
    const unsigned generation = state().generation;
    MailTransport::send(program, file, [file, generation, completion = std::move(completion)](
                                           std::optional<std::string> failure) {
        if (state().generation == generation) state().inFlight.erase(file);
        if (!failure) MailOutbox::markSent(file);
        else SystemLog::writeEachLine("The mail program did not take " + file.filename().string() + ": ", *failure);
        completion(failure);
    });
}

void sendNext(fs::path program, std::shared_ptr<std::vector<fs::path>> kept, std::size_t next) {
    auto& s = state();
    while (next < kept->size() && (s.inFlight.count((*kept)[next]) || !fs::exists((*kept)[next]))) ++next;
    if (next == kept->size()) {
        s.roundUnderWay = false;
        s.failedRounds = 0;
        return;
    }
    const unsigned generation = s.generation;
    handOver(program, (*kept)[next], [program, kept, next, generation](std::optional<std::string> failure) {
        if (state().generation != generation) return;
        if (failure) {
            // The server refuses or is away: the rest waits for the next try.
            state().roundUnderWay = false;
            scheduleRetry();
            return;
        }
        sendNext(program, kept, next + 1);
    });
}
}  // namespace

namespace MailDispatch {
void send(const fs::path& program, const fs::path& file, Completion completion) {
    handOver(program, file, [completion = std::move(completion)](std::optional<std::string> failure) {
        if (failure) scheduleRetry();
        completion(failure);
        // The way is open again: what was kept follows.
        if (!failure) sendKept();
    });
}

void sendKept() {
    auto& s = state();
    if (s.roundUnderWay) return;
    const auto program = MailTransport::program();
    if (!program) return;
    auto kept = std::make_shared<std::vector<fs::path>>(MailOutbox::messages());
    if (kept->empty()) return;
    s.roundUnderWay = true;
    sendNext(*program, kept, 0);
}

double retryDelay(int failedRounds) {
    const int doublings = std::clamp(failedRounds - 1, 0, 16);
    return std::min(kLongestRetry, kFirstRetry * std::ldexp(1.0, doublings));
}

bool busy() { return state().roundUnderWay || !state().inFlight.empty(); }

bool retryPending() { return state().retryPending; }

void resetForTesting() {
    auto& s = state();
    const unsigned generation = s.generation + 1;
    s = State{};
    s.generation = generation;
}
}  // namespace MailDispatch
