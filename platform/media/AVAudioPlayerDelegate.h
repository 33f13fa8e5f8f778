#pragma once

class AVAudioPlayer;

// Told when a player's sound has run to its end (not when it was stopped).
class AVAudioPlayerDelegate {
public:
    virtual ~AVAudioPlayerDelegate() = default;
    virtual void audioPlayerDidFinishPlaying(AVAudioPlayer& player, bool successfully) = 0;
};
