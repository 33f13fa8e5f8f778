#pragma once
#include <string>

// The category names the application uses.
inline const std::string AVAudioSessionCategoryAmbient = "AVAudioSessionCategoryAmbient";
inline const std::string AVAudioSessionCategorySoloAmbient = "AVAudioSessionCategorySoloAmbient";

// The process's one audio session. It only records the category: the desktop
// has no silent switch, and the players here always mix with other sound.
class AVAudioSession {
public:
    static AVAudioSession& sharedInstance();

    const std::string& category() const { return category_; }
    // Always succeeds here; `error` stays empty.
    bool setCategory(const std::string& category, std::string* error = nullptr);
    // Back to the platform's default (a new process; tests).
    void reset() { category_ = AVAudioSessionCategorySoloAmbient; }

private:
    std::string category_ = AVAudioSessionCategorySoloAmbient;
};
