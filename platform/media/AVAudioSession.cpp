/*
 * Keeps one process-wide session that stores whatever category name it is given, unchecked.
 */
#include "platform/media/AVAudioSession.h"

AVAudioSession& AVAudioSession::sharedInstance() {
    static AVAudioSession session;
    return session;
}

bool AVAudioSession::setCategory(const std::string& category, std::string* error) {
    category_ = category;
    if (error) error->clear();
    return true;
}
