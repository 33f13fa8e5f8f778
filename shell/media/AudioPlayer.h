#pragma once
#include <memory>
#include <utility>

class AVAudioPlayer;

// Plays the application's engine-start sound once.
class AudioPlayer {
public:
    AudioPlayer() = default;

    // Plays "carstartgarage.wav" of the resource folder once at full volume,
    // making the sound file first when the folder lacks it. The new player
    // replaces the previous one; when the file cannot be played there is no
    // player and nothing plays (the reason is logged).
    void playEngineStart();

    std::shared_ptr<AVAudioPlayer> audioPlayer() const { return audioPlayer_; }
    void setAudioPlayer(std::shared_ptr<AVAudioPlayer> player) { audioPlayer_ = std::move(player); }

private:
    std::shared_ptr<AVAudioPlayer> audioPlayer_;
};
