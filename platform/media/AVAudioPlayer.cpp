/*
 * Imitates sound playback on the clock: play() logs an entry and schedules the end on the main run
 * loop, and finish() tells the delegate if that end is still current. Starting and stopping both
 * raise generation_, so an end scheduled earlier no longer matches. The log is one list shared by
 * the players of the process.
 */
#include "platform/media/AVAudioPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"

namespace {
std::vector<AudioPlayback>& playbacks() {
    static std::vector<AudioPlayback> plays;
    return plays;
}

void fail(std::shared_ptr<NSError>* error, long code, const std::string& text) {
    if (error) *error = NSError::errorWithDomain(AVAudioPlayer::kErrorDomain, code, text);
}
}  // namespace

AVAudioPlayer::AVAudioPlayer(Token, std::string path, WaveFormat format)
    : path_(std::move(path)), format_(format) {}

std::shared_ptr<AVAudioPlayer> AVAudioPlayer::initWithContentsOfURL(const std::string& path,
                                                                    std::shared_ptr<NSError>* error) {
    if (error) *error = nullptr;
    auto data = NSFileManager::contentsAtPath(path);
    if (!data) {
        fail(error, FileUnreadable, "The sound file \"" + path + "\" is missing or cannot be read");
        return nullptr;
    }
    std::string reason;
    auto format = readWaveFormat(*data, reason);
    if (!format) {
        fail(error, NotAWaveFile, "The sound file \"" + path + "\" cannot be played: " + reason);
        return nullptr;
    }
    return std::make_shared<AVAudioPlayer>(Token{}, path, *format);
}

// NaN needs its own test because std::clamp would return it unchanged.
void AVAudioPlayer::setVolume(float volume) { volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

bool AVAudioPlayer::play() {
    if (playing_) return true;
    playing_ = true;
    const std::uint64_t generation = ++generation_;
    playbacks().push_back(AudioPlayback{path_, Clock::current().now(), duration(), volume_, numberOfLoops_});
    if (numberOfLoops_ < 0) return true;  // repeats until stopped
    // Widened to double before adding 1, so the largest loop count cannot overflow. A 1.5 second
    // sound with 2 loops ends after 4.5 seconds.
    const double length = duration() * (static_cast<double>(numberOfLoops_) + 1);
    // A weak pointer, so the scheduled end does not keep a released player alive.
    std::weak_ptr<AVAudioPlayer> weak = weak_from_this();
    RunLoop::main().postAfter(length, [weak, generation] {
        if (auto self = weak.lock()) self->finish(generation);
    });
    return true;
}

void AVAudioPlayer::stop() {
    playing_ = false;
    ++generation_;
}

void AVAudioPlayer::finish(std::uint64_t generation) {
    // After play, stop and play again, the first end carries generation 1 while the player is at
    // 3, so it is ignored.
    if (!playing_ || generation != generation_) return;
    // Cleared before the delegate is told, so the delegate can call play() again from its
    // callback.
    playing_ = false;
    if (auto delegate = delegate_.lock()) delegate->audioPlayerDidFinishPlaying(*this, true);
}

const std::vector<AudioPlayback>& AVAudioPlayer::playbackLog() { return playbacks(); }

void AVAudioPlayer::resetPlaybackLog() { playbacks().clear(); }
