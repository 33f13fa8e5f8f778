#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/media/AVAudioPlayerDelegate.h"
#include "platform/media/WaveFile.h"

// One sound the device was asked to play, as the tests and the driver see it.
struct AudioPlayback {
    std::string path;
    double startTime = 0;  // the clock's time at play()
    double duration = 0;   // of one pass through the sound
    float volume = 1;
    int numberOfLoops = 0;
};

// Plays a WAVE file. There is no speaker here: play() records the playback and
// the end of the sound is reported on the main run loop once its duration (all
// loops) has passed on the clock, so tests step through it on a virtual clock.
// A player that is released stops, and reports nothing.
class AVAudioPlayer : public std::enable_shared_from_this<AVAudioPlayer> {
    struct Token {};

public:
    inline static const std::string kErrorDomain = "AVAudioPlayer";
    enum ErrorCode : long { FileUnreadable = 1, NotAWaveFile = 2 };

    AVAudioPlayer(Token, std::string path, WaveFormat format);

    // A player for the WAVE file at `path`; nullptr when the file is missing,
    // unreadable or not a sound this player understands, with the reason in
    // `*error` when `error` is given.
    static std::shared_ptr<AVAudioPlayer> initWithContentsOfURL(const std::string& path,
                                                                std::shared_ptr<NSError>* error);

    const std::string& url() const { return path_; }
    const WaveFormat& format() const { return format_; }
    // Seconds of one pass through the sound.
    double duration() const { return format_.duration(); }

    // 0...1; values outside are clamped, NaN is read as 0.
    float volume() const { return volume_; }
    void setVolume(float volume);
    // 0 plays once, n plays n + 1 times, a negative number repeats until stopped.
    int numberOfLoops() const { return numberOfLoops_; }
    void setNumberOfLoops(int loops) { numberOfLoops_ = loops; }

    std::weak_ptr<AVAudioPlayerDelegate> delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<AVAudioPlayerDelegate> delegate) { delegate_ = std::move(delegate); }

    // Starts the sound from its beginning; while it is playing, does nothing.
    // Always true: the header was checked when the player was made.
    bool play();
    // Ends the sound at once without telling the delegate.
    void stop();
    bool isPlaying() const { return playing_; }

    // Every playback started since the last reset, oldest first.
    static const std::vector<AudioPlayback>& playbackLog();
    static void resetPlaybackLog();

private:
    void finish(std::uint64_t generation);

    std::string path_;
    WaveFormat format_;
    float volume_ = 1;
    int numberOfLoops_ = 0;
    std::weak_ptr<AVAudioPlayerDelegate> delegate_;
    bool playing_ = false;
    std::uint64_t generation_ = 0;  // a stop or a new play makes the pending end stale
};
