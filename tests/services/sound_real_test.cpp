// The real sound service on a real sound server: what reaches the loudspeaker is recorded from the
// server's monitor of its output and analysed here. Runs through tests/run-tests.sh, which starts
// a private server with a null sink; without a reachable server these tests fail and say why.
#include "assets/catalogue.h"
#include "services/settings.h"
#include "services/sound.h"
#include "tests/services/monitorrecording.h"
#include "tests/services/wavetools.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace {

// Plays sounds through AudioSinkSound into a running sound server and measures the samples that
// MonitorRecording hears. The fixture starts the recording before each of its tests. A test marks
// its place in the recording, makes a call, waits, and then checks pitch and level in windows
// counted from that mark or from the first loud sample. The last test does without the fixture: it
// runs a child program again and again and checks how it exits, what it printed last and what it
// saved.
constexpr int Rate = MonitorRecording::Rate;
constexpr int LoudThreshold = 2000;
const std::vector<double> Notes = {196, 220, 247, 262, 294, 330, 349, 392, 440, 494, 523, 587};

// Cuts fractions off. The time must not be negative, so a place before a mark is written as a
// subtraction, as in the stop test.
size_t Samples(double seconds) { return static_cast<size_t>(seconds * Rate); }

// The catalogue's sound when it has one, else a stand-in tone of the same pitch and length.
QByteArray TileSound(const QString& name, double frequency) {
    const QByteArray catalogued = LoadAssetWave(name);
    return catalogued.isEmpty() ? ToneWave(frequency, 0.75) : catalogued;
}

QByteArray TestSounds(const QString& name) {
    if (name == "wav1001") return TileSound(name, 220);
    if (name == "wav1002") return TileSound(name, 440);
    if (name == "long220") return ToneWave(220, 1.3);
    return {};
}

class RealSoundTest : public ::testing::Test {
protected:
    // A fatal failure here makes googletest skip the test's body, so no test measures a recording
    // that never started.
    void SetUp() override {
        QString error;
        ASSERT_TRUE(recording.Start(error)) << error.toStdString();
    }
    MonitorRecording recording;
    // Declared after the recording and so destroyed before it. Each test gets a new pair, and no
    // sound carries over.
    AudioSinkSound sound{TestSounds};
};

TEST_F(RealSoundTest, ATileSoundsItsNoteAtOnceAndForItsWholeLength) {
    std::vector<double> latencies;
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE("tile turned up, round " + std::to_string(round + 1));
        const size_t called = recording.Mark();
        sound.PlayWave("wav1001");
        QTest::qWait(1100);
        const auto& heard = recording.Recorded();
        const size_t onset = FirstLoudSample(heard, called, LoudThreshold);
        ASSERT_LT(onset, heard.size()) << "the tile's sound was not heard";
        latencies.push_back(1000.0 * static_cast<double>(onset - called) / Rate);
        EXPECT_EQ(DominantFrequency(heard, Rate, Notes, onset + Samples(0.05), Samples(0.5)), 220) << "the note A is not heard";
        // The threshold is meant for single samples. An RMS level lies below the peaks, so a
        // quarter of it, 500, is asked for here.
        EXPECT_GT(RmsLevel(heard, onset + Samples(0.6), Samples(0.1)), LoudThreshold / 4) << "the note stopped early";
        EXPECT_LT(RmsLevel(heard, onset + Samples(0.85), Samples(0.2)), 200) << "the note went on after its end";
    }
    std::sort(latencies.begin(), latencies.end());
    // The third of five sorted values, so two slow rounds alone cannot fail the test.
    const double median = latencies[latencies.size() / 2];
    std::printf("sound latency, play call to first loud sample at the sink's monitor: median %.1f ms (min %.1f, max %.1f)\n",
                median, latencies.front(), latencies.back());
    RecordProperty("latency_median_ms", std::to_string(median));
    // Loose: a sound that starts only after a long wait, or never, is the fault looked for here.
    EXPECT_LT(median, 150.0) << "tile sounds start late";
}

TEST_F(RealSoundTest, ASecondTileCutsTheFirstTilesSoundOff) {
    sound.PlayWave("long220");
    QTest::qWait(250);
    const size_t switched = recording.Mark();
    sound.PlayWave("wav1002");
    QTest::qWait(1500);
    const auto& heard = recording.Recorded();
    const size_t from = switched + Samples(0.15);
    EXPECT_EQ(DominantFrequency(heard, Rate, Notes, from, Samples(0.4)), 440) << "the second tile's note is not heard";
    // Both levels come from the same window, so the 5 % limit holds at whatever volume the sink
    // plays.
    EXPECT_LT(ToneLevel(heard, Rate, 220, from, Samples(0.4)), 0.05 * ToneLevel(heard, Rate, 440, from, Samples(0.4)))
        << "the first tile's sound goes on under the second";
    // The first sound, 1.3 s long, began 0.25 s before the switch and would last until about 1.05
    // s after it. The second is over at about 0.75 s, so a first sound still running would show
    // from 0.9 s on.
    EXPECT_LT(RmsLevel(heard, switched + Samples(0.9), Samples(0.2)), 200)
        << "the first tile's sound comes back after the second ended";
}

TEST_F(RealSoundTest, StoppingTheSoundSilencesItAtOnce) {
    sound.PlayWave("long220");
    QTest::qWait(300);
    const size_t stopped = recording.Mark();
    QElapsedTimer timer;
    timer.start();
    sound.StopWave();
    const double stopMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    QTest::qWait(1300);
    const auto& heard = recording.Recorded();
    // Without this check, a sound that never started would pass as one that was stopped.
    EXPECT_GT(RmsLevel(heard, stopped - Samples(0.15), Samples(0.1)), LoudThreshold / 4) << "the sound did not play before the stop";
    // About 1.0 s of the 1.3 s tone was left at the stop, so this window covers nearly all that
    // could still sound.
    EXPECT_LT(RmsLevel(heard, stopped + Samples(0.1), Samples(1.0)), 200) << "the sound plays on after the stop";
    std::printf("StopWave returned after %.2f ms\n", stopMs);
    sound.StopWave();
}

TEST_F(RealSoundTest, ASoundPlaysOnWhileTheWindowPausesBeforeJudgingAPair) {
    const size_t called = recording.Mark();
    sound.PlayWave("long220");
    // Unlike qWait, this blocks the thread without running its event loop, so the sound has to go
    // on without that loop's help.
    QThread::msleep(1000);
    QTest::qWait(900);
    const auto& heard = recording.Recorded();
    const size_t onset = FirstLoudSample(heard, called, LoudThreshold);
    ASSERT_LT(onset, heard.size()) << "the sound was not heard";
    // The windows lie end to end, so a break shows up in the one it falls into. They stay within
    // the tone's 1.3 s.
    for (double at = 0; at < 1.2; at += 0.1) {
        SCOPED_TRACE("at " + std::to_string(at) + " s into the sound");
        EXPECT_GT(RmsLevel(heard, onset + Samples(at), Samples(0.1)), LoudThreshold / 4) << "the sound broke off during the pause";
    }
}

TEST_F(RealSoundTest, AFormatTheOutputCannotPlaySafelyIsRefusedAndTheNextSoundPlays) {
    const std::unique_ptr<AudioOutput> output = MakeAudioSinkOutput();
    struct Bad {
        const char* what;
        int rate, channels;
    };
    for (const Bad& b : {Bad{"1 Hz", 1, 1}, Bad{"2 Hz", 2, 1}, Bad{"3 Hz in stereo", 3, 2}, Bad{"no channels", 11025, 0},
                         Bad{"200 kHz", 200000, 1}}) {
        SCOPED_TRACE(b.what);
        const int frameBytes = std::max(b.channels, 1) * 2;
        const auto image = std::make_shared<const QByteArray>(WaveHeader(b.channels, b.rate, 16, 64 * frameBytes) +
                                                              QByteArray(64 * frameBytes, '\x10'));
        output->Start(image, WaveSamples{b.channels, b.rate, 16, 44, 64 * frameBytes});
        QTest::qWait(400);
    }
    const size_t called = recording.Mark();
    const QByteArray tone = ToneWave(220, 0.75);
    output->Start(std::make_shared<const QByteArray>(tone), *ParseWave(tone));
    QTest::qWait(1100);
    const auto& heard = recording.Recorded();
    const size_t onset = FirstLoudSample(heard, called, LoudThreshold);
    ASSERT_LT(onset, heard.size()) << "after the sounds it could not play, a good sound was not heard";
    EXPECT_EQ(DominantFrequency(heard, Rate, Notes, onset + Samples(0.05), Samples(0.5)), 220);
}

// The program's end with a sound server running: the settings are on disk, the last output is
// out, and the exit code is the one asked for, every time.
TEST(EndProgramTest, TheGameEndsCleanlyWithASoundServerRunning) {
    QString error;
    ASSERT_FALSE(RunTool("pactl", {"get-default-sink"}, error).isEmpty())
        << "no sound server (run the tests with tests/run-tests.sh): " << error.toStdString();
    const struct {
        const char* code;
        int runs;
    } cases[] = {{"0", 20}, {"3", 3}};
    for (const auto& c : cases) {
        for (int run = 0; run < c.runs; ++run) {
            SCOPED_TRACE(std::string("ending with code ") + c.code + ", run " + std::to_string(run + 1));
            // A new folder for each run, so the setting read back below cannot come from an
            // earlier one.
            QTemporaryDir folder;
            ASSERT_TRUE(folder.isValid());
            const QString path = folder.filePath("Twindle.ini");
            QProcess child;
            child.start(SOUND_CHILD_PATH, {c.code, path});
            ASSERT_TRUE(child.waitForFinished(20000)) << "the game did not end";
            const QString output = QString::fromLocal8Bit(child.readAllStandardOutput());
            // Checked before the exit code, which means something only after a normal exit.
            ASSERT_EQ(child.exitStatus(), QProcess::NormalExit)
                << "the game crashed at its end: " << QString::fromLocal8Bit(child.readAllStandardError()).toStdString();
            EXPECT_EQ(child.exitCode(), std::atoi(c.code));
            EXPECT_TRUE(output.endsWith("ended")) << "the game's last output was lost: " << output.toStdString();
            EXPECT_EQ(Settings(path).ReadSetting("Sound"), "True") << "the settings were not saved";
        }
    }
}

} // namespace
