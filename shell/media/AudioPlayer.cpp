/*
 * Finds the resource folder, has the sound file put there, then creates and starts a player; a
 * missing folder or a failed load leaves the player null and writes a log line.
 */
#include "shell/media/AudioPlayer.h"

#include "platform/foundation/NSError.h"
#include "platform/graphics/Bundle.h"
#include "platform/media/AVAudioPlayer.h"
#include "shell/media/EngineStartSound.h"
#include "store/logging/FileLogger.h"

void AudioPlayer::playEngineStart() {
    const std::string& resources = Bundle::resourceDirectory();
    if (resources.empty()) {
        audioPlayer_ = nullptr;
        FileLogger::instance().writeToTextFileWithText("Engine start sound not played: there is no resource folder");
        return;
    }
    // The result can be ignored: if the file is missing afterwards, creating the player fails and
    // that branch logs it.
    EngineStartSound::ensureInDirectory(resources);
    std::shared_ptr<NSError> error;
    // The member keeps the player alive, as a local one would be destroyed on return and cut the
    // sound off.
    audioPlayer_ = AVAudioPlayer::initWithContentsOfURL(resources + "/" + EngineStartSound::kFileName, &error);
    if (!audioPlayer_) {
        FileLogger::instance().writeToTextFileWithText(error ? error->localizedDescription()
                                                             : "Engine start sound not played");
        return;
    }
    audioPlayer_->setVolume(1.0f);
    audioPlayer_->setNumberOfLoops(0);
    audioPlayer_->play();
}
