/*
 * Tests the engine start sound from the file on disk to the end of playback. AudioPlayer uses the
 * wave file in the resource folder, has it generated when absent, and plays it through
 * AVAudioPlayer, which logs the playbacks that start. Time moves when a test advances the main run
 * loop, so the end of a sound can be pinned down to hundredths of a second. Other tests feed
 * AVAudioPlayer damaged headers and compare the reason it gives.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Bundle.h"
#include "platform/media/AVAudioPlayer.h"
#include "platform/media/WaveFile.h"
#include "shell/media/AudioPlayer.h"
#include "shell/media/EngineStartSound.h"
#include "store/logging/FileLogger.h"
#include "tests/support/TestEnvironment.h"

namespace fs = std::filesystem;

namespace {

// Stores the player's address with the result. The pointer serves for comparison and does not keep
// the player alive.
struct RecordingDelegate : AVAudioPlayerDelegate {
    void audioPlayerDidFinishPlaying(AVAudioPlayer& player, bool successfully) override {
        finished.push_back({&player, successfully});
    }
    std::vector<std::pair<AVAudioPlayer*, bool>> finished;
};

class AudioPlayerTest : public DrivloTest {
protected:
    // The resource folder lies under the test's own home directory and starts without a sound
    // file, so a test decides whether one is generated, supplied or unavailable.
    void SetUp() override {
        DrivloTest::SetUp();
        resources_ = home() / "Resources";
        fs::create_directories(resources_);
        Bundle::setResourceDirectory(resources_.string());
    }
    fs::path soundFile() const { return resources_ / "carstartgarage.wav"; }
    // ASSERT_TRUE requires a function returning void. When it fails it leaves this helper, not the
    // test that called it.
    void writeSound(const Bytes& data) { ASSERT_TRUE(NSFileManager::createFileAtPath(soundFile().string(), data)); }
    // Gives an empty string when there is no log file, so a search in it simply finds nothing.
    std::string logText() const {
        auto bytes = NSFileManager::contentsAtPath(FileLogger::logFilePath().string());
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
    }
    fs::path resources_;
};

TEST_F(AudioPlayerTest, PlaysTheGeneratedStartSoundOnceAndEndsOnTheClock) {
    // Without this check a file left in the folder could pass for one made by the call below.
    ASSERT_FALSE(fs::exists(soundFile()));
    AudioPlayer audio;
    audio.playEngineStart();

    // The sound was made into the resource folder on first use.
    auto data = NSFileManager::contentsAtPath(soundFile().string());
    ASSERT_TRUE(data.has_value());
    std::string reason;
    auto format = readWaveFormat(*data, reason);
    ASSERT_TRUE(format.has_value()) << reason;
    EXPECT_EQ(format->formatTag, 1);
    EXPECT_EQ(format->channels, 1);
    EXPECT_EQ(format->sampleRate, 22050);
    EXPECT_EQ(format->bitsPerSample, 16);
    EXPECT_NEAR(format->duration(), 0.3, 1e-9);

    auto player = audio.audioPlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->volume(), 1.0f);
    EXPECT_EQ(player->numberOfLoops(), 0);
    EXPECT_TRUE(player->isPlaying());
    auto delegate = std::make_shared<RecordingDelegate>();
    player->setDelegate(delegate);

    ASSERT_EQ(AVAudioPlayer::playbackLog().size(), 1u);
    const AudioPlayback& played = AVAudioPlayer::playbackLog().front();
    EXPECT_EQ(played.path, soundFile().string());
    EXPECT_EQ(played.startTime, kStartTime);
    EXPECT_NEAR(played.duration, 0.3, 1e-9);
    EXPECT_EQ(played.volume, 1.0f);
    EXPECT_EQ(played.numberOfLoops, 0);

    // 0.29 s and then 0.02 s put the two checks on either side of the 0.3 s end, at 0.29 and 0.31.
    RunLoop::main().advance(0.29);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_TRUE(delegate->finished.empty());
    RunLoop::main().advance(0.02);
    EXPECT_FALSE(player->isPlaying());
    ASSERT_EQ(delegate->finished.size(), 1u);
    EXPECT_EQ(delegate->finished[0].first, player.get());
    EXPECT_TRUE(delegate->finished[0].second);

    // Playing again replaces the player and plays the same file once more.
    audio.playEngineStart();
    // The test still holds the first player, so its address cannot have been reused for the second
    // one.
    EXPECT_NE(audio.audioPlayer(), player);
    ASSERT_EQ(AVAudioPlayer::playbackLog().size(), 2u);
    EXPECT_EQ(AVAudioPlayer::playbackLog()[1].startTime, kStartTime + 0.31);
}

TEST_F(AudioPlayerTest, TheGeneratedSoundIsAudibleAndStartsAndEndsWithoutAClick) {
    Bytes wave = EngineStartSound::waveData();
    ASSERT_GT(wave.size(), 44u);
    std::vector<int> samples;
    // Skips the 44 header bytes and reads the samples as pairs, low byte first: 0x38, 0xFF becomes
    // 0xFF38, which is -200 as a signed 16-bit value. The condition i + 1 < size keeps a stray
    // last byte from being read as half a pair.
    for (std::size_t i = 44; i + 1 < wave.size(); i += 2)
        samples.push_back(static_cast<std::int16_t>(wave[i] | wave[i + 1] << 8));
    ASSERT_EQ(samples.size(), 6615u);  // 0.3 s at 22050 Hz
    int peak = 0;
    for (int s : samples) peak = std::max(peak, std::abs(s));
    // 16000 is a little under half of the 16-bit maximum of 32767. The limit of 200 at both ends
    // keeps the wave from starting or stopping with a jump, which would be heard as a click.
    EXPECT_GT(peak, 16000);
    EXPECT_LT(std::abs(samples.front()), 200);
    EXPECT_LT(std::abs(samples.back()), 200);
}

TEST_F(AudioPlayerTest, KeepsASoundFileThatIsAlreadyThere) {
    // 44100 samples at 22050 Hz last 2 s while the generated sound lasts 0.3 s, so the logged
    // duration tells which of them was played.
    writeSound(encodeWavePCM16(std::vector<std::int16_t>(22050 * 2, 0), 22050));  // 2 s of silence
    AudioPlayer audio;
    audio.playEngineStart();
    ASSERT_EQ(AVAudioPlayer::playbackLog().size(), 1u);
    EXPECT_NEAR(AVAudioPlayer::playbackLog()[0].duration, 2.0, 1e-9);
}

TEST_F(AudioPlayerTest, ACorruptSoundFileIsRefusedAndNothingPlays) {
    // A correct RIFF tag with a zero size, followed by JUNK where WAVE has to stand: 12 bytes in
    // all, the size checked again at the end.
    writeSound(Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'J', 'U', 'N', 'K'});
    AudioPlayer audio;
    audio.playEngineStart();
    EXPECT_EQ(audio.audioPlayer(), nullptr);
    EXPECT_TRUE(AVAudioPlayer::playbackLog().empty());
    EXPECT_NE(logText().find("cannot be played: not a RIFF/WAVE file"), std::string::npos) << logText();
    // The file put there is left alone.
    EXPECT_EQ(NSFileManager::fileSize(soundFile().string()), 12u);

    // Lets time pass to show that no playback was merely put off.
    RunLoop::main().advance(5);
    EXPECT_TRUE(AVAudioPlayer::playbackLog().empty());
}

TEST_F(AudioPlayerTest, WithoutAResourceFolderNothingPlays) {
    // Takes back the resource directory given in SetUp, leaving no place to find a sound or to
    // generate one.
    Bundle::reset();
    AudioPlayer audio;
    audio.playEngineStart();
    EXPECT_EQ(audio.audioPlayer(), nullptr);
    EXPECT_TRUE(AVAudioPlayer::playbackLog().empty());
}

// Offsets in a plain 44-byte header: "fmt " size 16, format 20, channels 22,
// rate 24, byte rate 28, block size 32, bits 34, "data" 36, data size 40.
Bytes withByte(Bytes wave, std::size_t at, std::uint8_t value) {
    // The wave is passed by value, so the caller's copy stays intact and calls can be nested to
    // change several bytes. The offset must lie inside the data, as the index is not checked.
    wave[at] = value;
    return wave;
}

TEST_F(AudioPlayerTest, RefusesBrokenWaveFilesWithTheReason) {
    const Bytes good = encodeWavePCM16(std::vector<std::int16_t>(100, 1000), 8000);
    // Puts the same chunks in another order: the 12-byte RIFF header, the data chunk from offset
    // 36 on, then the 24-byte format chunk from offset 12.
    Bytes dataFirst(good.begin(), good.begin() + 12);
    dataFirst.insert(dataFirst.end(), good.begin() + 36, good.end());
    dataFirst.insert(dataFirst.end(), good.begin() + 12, good.begin() + 36);
    // Each row spoils one thing in a good mono 16-bit file at 8000 Hz, whose block size is 2 and
    // byte rate 16000. Zero channels also need a block size of 0, so that the mismatch is not what
    // gets reported. Clearing byte 28 turns the rate 0x3E80 into 0x3E00. Byte 19 is the top byte
    // of the format chunk's size, so 0x7F there makes 16 into 0x7F000010, far beyond the end of
    // the file.
    struct Case {
        const char* what;
        Bytes data;
        const char* reason;
    } cases[] = {
        {"empty", {}, "not a RIFF/WAVE file"},
        {"another container", withByte(good, 8, 'X'), "not a RIFF/WAVE file"},
        {"compressed", withByte(good, 20, 2), "unsupported encoding (format 2, 16 bits per sample)"},
        {"odd sample size", withByte(good, 34, 12), "unsupported encoding"},
        {"no channels", withByte(withByte(good, 22, 0), 32, 0), "no channels"},
        {"block size", withByte(good, 32, 4), "block size or byte rate does not match"},
        {"byte rate", withByte(good, 28, 0), "block size or byte rate does not match"},
        {"short format", withByte(good, 16, 8), "too short"},
        {"truncated", Bytes(good.begin(), good.end() - 1), "\"data\" chunk runs past the end"},
        {"huge chunk", withByte(good, 19, 0x7F), "\"fmt \" chunk runs past the end"},
        {"data before format", dataFirst, "comes before its \"fmt \" chunk"},
        {"no data", Bytes(good.begin(), good.begin() + 36), "no \"data\" chunk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeSound(c.data);
        // Declared inside the loop, so an error from one case cannot satisfy the checks of the
        // next.
        std::shared_ptr<NSError> error;
        EXPECT_EQ(AVAudioPlayer::initWithContentsOfURL(soundFile().string(), &error), nullptr);
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->domain(), AVAudioPlayer::kErrorDomain);
        EXPECT_EQ(error->code(), AVAudioPlayer::NotAWaveFile);
        EXPECT_NE(error->localizedDescription().find(c.reason), std::string::npos) << error->localizedDescription();
    }
    std::shared_ptr<NSError> error;
    EXPECT_EQ(AVAudioPlayer::initWithContentsOfURL((resources_ / "missing.wav").string(), &error), nullptr);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->code(), AVAudioPlayer::FileUnreadable);

    writeSound(good);
    // The variable still holds the error for the missing file, so the null check below shows that
    // a successful load clears it.
    auto player = AVAudioPlayer::initWithContentsOfURL(soundFile().string(), &error);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(error, nullptr);
    EXPECT_NEAR(player->duration(), 100.0 / 8000, 1e-12);
}

TEST_F(AudioPlayerTest, LoopsStopsAndReleaseDecideWhetherTheEndIsReported) {
    writeSound(encodeWavePCM16(std::vector<std::int16_t>(1000, 0), 1000));  // 1 s
    auto delegate = std::make_shared<RecordingDelegate>();
    // All players made here share one delegate, so its list counts the endings of the whole test.
    auto make = [&] {
        auto player = AVAudioPlayer::initWithContentsOfURL(soundFile().string(), nullptr);
        player->setDelegate(delegate);
        return player;
    };

    auto looping = make();
    looping->setNumberOfLoops(2);  // three passes
    looping->play();
    RunLoop::main().advance(2.9);
    EXPECT_TRUE(delegate->finished.empty());
    // Starting over at 2.9 s would move the end to 5.9 s. The report at 3.1 s shows that the three
    // passes went on undisturbed.
    looping->play();  // while playing: nothing new
    RunLoop::main().advance(0.2);
    EXPECT_EQ(delegate->finished.size(), 1u);
    EXPECT_EQ(AVAudioPlayer::playbackLog().size(), 1u);

    auto stopped = make();
    stopped->play();
    stopped->stop();
    EXPECT_FALSE(stopped->isPlaying());
    auto forever = make();
    forever->setNumberOfLoops(-1);
    forever->play();
    auto released = make();
    released->play();
    released.reset();
    // A minute is far beyond the 1 s sound, yet the count stays at 1: a stopped, an endless and a
    // released player do not report an end.
    RunLoop::main().advance(60);
    EXPECT_EQ(delegate->finished.size(), 1u);
    EXPECT_TRUE(forever->isPlaying());

    // Stopped, a player starts again from the beginning.
    stopped->play();
    RunLoop::main().advance(1);
    EXPECT_EQ(delegate->finished.size(), 2u);
    // The five starts are the looping player, the stopped one, the endless one, the released one
    // and the stopped one again.
    EXPECT_EQ(AVAudioPlayer::playbackLog().size(), 5u);
}

}  // namespace
