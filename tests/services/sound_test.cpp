// The sound service against a recording stand-in of the audio output: what it fetches, what it
// starts and stops, in which order, and how long each sound's buffer lives.
#include "services/sound.h"
#include "tests/services/wavetools.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Checks AudioSinkSound without any audio device, by giving it a loader and an output that write
// down what they are asked. PlayWave fetches bytes through the loader and hands them to
// RecordingOutput as a shared image; both sides write into one OutputLog, which the tests compare
// with the expected order. The log holds the image only weakly, so it can tell when the service
// lets go of a buffer without keeping it alive itself.
struct OutputLog {
    std::vector<std::string> calls;
    std::weak_ptr<const QByteArray> started;    // the image the output was last told to read
    bool previousAliveAtStart = true;           // every earlier image was still there at each start
    std::vector<std::string> loads;
};

class RecordingOutput : public AudioOutput {
public:
    RecordingOutput(OutputLog& log, std::map<QString, QByteArray>& assets) : log(log), assets(assets) {}
    void Start(const std::shared_ptr<const QByteArray>& image, const WaveSamples& wave) override {
        if (!log.calls.empty() && log.calls.back().starts_with("start") && log.started.expired())
            log.previousAliveAtStart = false;
        std::string name = "?";
        for (const auto& [assetName, bytes] : assets)
            if (bytes == *image) name = assetName.toStdString();
        EXPECT_LE(wave.offset + wave.length, image->size()) << "the samples reach past the sound's image";
        log.calls.push_back("start " + name);
        log.started = image;
    }
    void Stop() override { log.calls.push_back("stop"); }

private:
    OutputLog& log;
    std::map<QString, QByteArray>& assets;
};

class SoundServiceTest : public ::testing::Test {
protected:
    SoundServiceTest()
        : sound(
              [this](const QString& name) {
                  log.loads.push_back(name.toStdString());
                  const auto found = assets.find(name);
                  return found == assets.end() ? QByteArray() : found->second;
              },
              std::make_unique<RecordingOutput>(log, assets)) {}

    OutputLog log;
    // The broken image is given its length, 16, because it contains zero bytes and would otherwise
    // end at the first of them.
    std::map<QString, QByteArray> assets{{"wav1001", ToneWave(220, 0.75)},
                                         {"wav1002", ToneWave(440, 0.75)},
                                         {"broken", QByteArray("RIFF\x10\0\0\0WAVEjunk", 16)}};
    // Declared last, because its loader and its output refer to the log and the assets, which must
    // exist before it and outlive it.
    AudioSinkSound sound;
};

TEST_F(SoundServiceTest, EveryTileSoundIsFetchedAfreshAndStarted) {
    sound.PlayWave("wav1001");
    sound.PlayWave("wav1001");
    sound.PlayWave("wav1002");
    EXPECT_EQ(log.loads, (std::vector<std::string>{"wav1001", "wav1001", "wav1002"}));
    // A new sound replaces the old one by its start alone; no stop is logged in between.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"start wav1001", "start wav1001", "start wav1002"}));
}

TEST_F(SoundServiceTest, TheOldSoundsBufferLivesUntilTheNewSoundHasStarted) {
    sound.PlayWave("wav1001");
    const std::weak_ptr<const QByteArray> first = log.started;
    sound.PlayWave("wav1002");
    EXPECT_TRUE(log.previousAliveAtStart) << "the first tile's sound was released before the second started";
    EXPECT_TRUE(first.expired()) << "the first tile's sound is kept after the second started";
    EXPECT_FALSE(log.started.expired()) << "the sound that plays has no buffer";
}

TEST_F(SoundServiceTest, StoppingSilencesButKeepsTheBuffer) {
    sound.PlayWave("wav1001");
    sound.StopWave();
    sound.StopWave();
    EXPECT_EQ(log.calls, (std::vector<std::string>{"start wav1001", "stop", "stop"}));
    EXPECT_FALSE(log.started.expired()) << "stopping the sound released its buffer";
}

TEST_F(SoundServiceTest, SoundThatCannotBePlayedCutsOffTheOldOneAndPlaysNothing) {
    const std::vector<std::pair<QString, std::string>> cases = {
        {"", "an empty sound name"},
        {"wav9999", "a sound the catalogue does not have"},
        {"broken", "a WAVE image without samples"},
    };
    for (const auto& [name, what] : cases) {
        SCOPED_TRACE(what);
        // Only the calls are cleared. The loads pile up over all cases for the count after the
        // loop.
        log.calls.clear();
        sound.PlayWave("wav1001");
        const std::weak_ptr<const QByteArray> playing = log.started;
        sound.PlayWave(name);
        EXPECT_EQ(log.calls, (std::vector<std::string>{"start wav1001", "stop"}));
        EXPECT_TRUE(playing.expired()) << "the cut-off sound's buffer is kept";
    }
    EXPECT_EQ(std::count(log.loads.begin(), log.loads.end(), ""), 0) << "an empty name was looked up";
}

// A WAVE image with frames of silence at that rate, as a hostile set's card may claim it.
QByteArray SilenceAt(int rate, int frames, int channels = 1) {
    return WaveHeader(channels, rate, 16, static_cast<uint32_t>(frames * channels * 2)) + QByteArray(frames * channels * 2, '\0');
}

TEST_F(SoundServiceTest, ASoundAtARateTheOutputCannotPlaySafelyIsNeverHandedToIt) {
    assets["1 Hz"] = SilenceAt(1, 8);
    assets["2 Hz"] = SilenceAt(2, 8);
    assets["3999 Hz"] = SilenceAt(3999, 400);
    assets["96001 Hz"] = SilenceAt(96001, 4000);
    assets["192 kHz"] = SilenceAt(192000, 4000);
    for (const char* name : {"1 Hz", "2 Hz", "3999 Hz", "96001 Hz", "192 kHz"}) {
        SCOPED_TRACE(std::string("a card's sound at ") + name);
        log.calls.clear();
        sound.PlayWave("wav1001");
        sound.PlayWave(name);
        EXPECT_EQ(log.calls, (std::vector<std::string>{"start wav1001", "stop"}));
    }
    for (const auto& [name, image] : {std::pair{"4 kHz", SilenceAt(4000, 400)}, std::pair{"96 kHz", SilenceAt(96000, 4000, 2)}}) {
        SCOPED_TRACE(std::string("a card's sound at ") + name);
        assets[name] = image;
        log.calls.clear();
        sound.PlayWave(name);
        EXPECT_EQ(log.calls, (std::vector<std::string>{std::string("start ") + name}));
    }
}

} // namespace
