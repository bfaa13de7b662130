// The real speech service on a real sound server: the game's program speaks into the private
// server's null sink, and a recogniser listens to what the sink played. Runs through
// tests/run-tests.sh; without a reachable server, recorder or recogniser these tests fail and say why.
// Each wait allows a loaded machine plenty of time: they check what is heard, not how soon.
#include "assets/catalogue.h"
#include "services/sound.h"
#include "tests/services/monitorrecording.h"
#include "tests/services/wavetools.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

constexpr int Rate = MonitorRecording::Rate;
constexpr int LoudThreshold = 600;
constexpr int SpeechStartWaitMs = 30000;
constexpr size_t NotHeard = MonitorRecording::NotHeard;

size_t Samples(double seconds) { return static_cast<size_t>(seconds * Rate); }
double Seconds(size_t samples) { return double(samples) / Rate; }

// What the game says in these tests, and the phrases the recogniser chooses among.
const QStringList Phrases = {"best yet one hundred fifty seven", "got them", "alphabet", "numbers", "shapes",
                             "level two", "level three", "type match", "animals", "patterns", "good play"};
// About six seconds of speech, long enough that a cut is plain to see.
const QString LongText = "Alphabet. Numbers. Shapes. Level Two. Level Three. Type Match. Alphabet. Numbers.";

class SpeechTest : public ::testing::Test {
protected:
    void SetUp() override {
        QString error;
        ASSERT_TRUE(recording.Start(error)) << error.toStdString();
        ASSERT_TRUE(!RunTool("sh", {"-c", "command -v pocketsphinx_continuous"}, error).isEmpty())
            << "the recogniser pocketsphinx_continuous is not installed (make deps)";
    }
    void TearDown() override {
        if (child.state() != QProcess::NotRunning) {
            child.kill();
            child.waitForFinished(5000);
        }
    }

    void StartGame(const QStringList& environment = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString& setting : environment) env.insert(setting.section('=', 0, 0), setting.section('=', 1));
        child.setProcessEnvironment(env);
        child.start(SPEECH_CHILD_PATH, {});
        ASSERT_TRUE(child.waitForStarted(10000)) << child.errorString().toStdString();
        ASSERT_TRUE(ReadLine() == "ready") << "the speaking program did not start";
    }
    QString ReadLine() {
        QElapsedTimer waited;
        waited.start();
        while (!child.canReadLine() && waited.elapsed() < 30000) {
            child.waitForReadyRead(50);
            recording.Mark();
        }
        return QString::fromLocal8Bit(child.readLine()).trimmed();
    }
    void Tell(const QString& line) {
        child.write((line + "\n").toUtf8());
        ASSERT_EQ(ReadLine(), "said") << "the speaking program did not take " << line.toStdString();
    }
    // The first loud sample at or after from, waiting for it; NotHeard if none comes.
    size_t WaitForSound(size_t from, int waitMs = SpeechStartWaitMs) { return recording.WaitForLoud(from, LoudThreshold, waitMs); }
    // Waits until the sink has been quiet for quietSeconds after what it played since from.
    void WaitForQuiet(size_t from, double quietSeconds) { recording.WaitForQuiet(from, LoudThreshold, quietSeconds); }
    QString Heard(size_t from, size_t to) {
        QString error;
        const QString heard = HeardPhrase(recording.Recorded(), from, to, Phrases, error);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        return heard;
    }

    MonitorRecording recording;
    QProcess child;
};

TEST_F(SpeechTest, EachPhraseIsHeardAsSaid) {
    const struct {
        const char* text;
        const char* heard;
    } cases[] = {
        {"Best yet! 157.", "best yet one hundred fifty seven"},
        {"Numbers", "numbers"},
        {"Level Two", "level two"},
        {"Type Match", "type match"},
        // Texts Qt's own flite engine said nothing for, the same ones every time.
        {"Alphabet", "alphabet"},
        {"Animals", "animals"},
        {"Patterns", "patterns"},
        {"Level Three", "level three"},
        {"Good play!", "good play"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("saying \"") + c.text + "\"");
        ASSERT_NO_FATAL_FAILURE(StartGame());
        const size_t from = recording.Mark();
        ASSERT_NO_FATAL_FAILURE(Tell(QString("say ") + c.text));
        const size_t start = WaitForSound(from);
        ASSERT_NE(start, NotHeard) << "nothing was heard";
        WaitForQuiet(start, 1.0);
        EXPECT_EQ(Heard(from, recording.Mark()).toStdString(), c.heard);
        child.kill();
        child.waitForFinished(5000);
    }
}

// The voice is brought to the tiles' loudness, by the measure the built-in sounds are levelled with,
// so that neither startles a child after the other.
TEST_F(SpeechTest, SpeechIsAsLoudAsTheTilesSounds) {
    const QByteArray tile = LoadAssetWave("wav1001");
    ASSERT_FALSE(tile.isEmpty()) << "the catalogue has no wav1001";
    AudioSinkSound sound([&tile](const QString&) { return tile; });
    QString error;
    size_t from = recording.Mark();
    sound.PlayWave("wav1001");
    size_t start = WaitForSound(from);
    ASSERT_NE(start, NotHeard) << "the tile's sound was not heard";
    WaitForQuiet(start, 1.0);
    const double tileLoudness = Loudness(recording.Recorded(), from, recording.Mark(), error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();

    ASSERT_NO_FATAL_FAILURE(StartGame());
    from = recording.Mark();
    ASSERT_NO_FATAL_FAILURE(Tell("say Best yet! 157."));
    start = WaitForSound(from);
    ASSERT_NE(start, NotHeard) << "the speech was not heard";
    WaitForQuiet(start, 1.0);
    const double speechLoudness = Loudness(recording.Recorded(), from, recording.Mark(), error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    RecordProperty("tile_loudness_db", std::to_string(tileLoudness));
    RecordProperty("speech_loudness_db", std::to_string(speechLoudness));
    RecordProperty("speech_below_tiles_db", std::to_string(tileLoudness - speechLoudness));
    EXPECT_NEAR(speechLoudness, tileLoudness, 2.0) << "speech and the tiles differ in loudness";
}

TEST_F(SpeechTest, ANewUtteranceOrATilesSoundCutsTheSpeechOff) {
    const struct {
        const char* what;
        const char* command;
        double longestAfterCut; // seconds of sound after the cut, at most
        const char* heardAfterCut;
    } cases[] = {
        {"a new utterance", "say Type Match", 3.0, "type match"},
        {"a tile's sound", "tile", 1.5, nullptr},
    };
    ASSERT_NO_FATAL_FAILURE(StartGame());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("cut off by ") + c.what);
        const size_t from = recording.Mark();
        ASSERT_NO_FATAL_FAILURE(Tell("say " + LongText));
        const size_t start = WaitForSound(from);
        ASSERT_NE(start, NotHeard) << "the long text was not heard";
        QTest::qWait(700);
        const size_t cut = recording.Mark();
        ASSERT_NO_FATAL_FAILURE(Tell(c.command));
        WaitForQuiet(cut, 1.5);
        const auto& heard = recording.Recorded();
        const size_t last = LastLoudSample(heard, cut, LoudThreshold);
        ASSERT_LT(last, heard.size()) << "nothing was heard after the cut";
        // The long text runs about six seconds; cut after under one, the rest never sounds.
        EXPECT_LT(Seconds(last - cut), c.longestAfterCut) << "the long text played on after the cut";
        if (c.heardAfterCut) EXPECT_EQ(Heard(cut, heard.size()).toStdString(), c.heardAfterCut);
        else
            EXPECT_EQ(DominantFrequency(heard, Rate, {220, 440, 660}, last - Samples(0.2), Samples(0.15)), 440)
                << "the tile's sound was not what ended the speech";
    }
}

// A child clicking about: texts and tile sounds one right after the other, each cutting off a text
// the engine is still making. Qt 6.4's flite engine crashed on such a cut in about half the rounds.
TEST_F(SpeechTest, TextsAndTilesInQuickSuccessionNeverCrashTheGame) {
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE("round " + std::to_string(round + 1));
        ASSERT_NO_FATAL_FAILURE(StartGame());
        const size_t from = recording.Mark();
        for (const char* command : {"say Math", "say Type Match", "tile", "say Level Two"}) {
            ASSERT_NO_FATAL_FAILURE(Tell(command));
            QTest::qWait(100);
        }
        QTest::qWait(1500);
        ASSERT_EQ(child.state(), QProcess::Running) << "the game ended by itself: "
            << QString::fromLocal8Bit(child.readAllStandardError()).toStdString();
        child.write("end\n");
        ASSERT_TRUE(child.waitForFinished(30000));
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << "the game crashed";
        EXPECT_EQ(child.exitCode(), 0);
        EXPECT_NE(WaitForSound(from, 1000), NotHeard) << "nothing was heard";
    }
}

TEST_F(SpeechTest, NothingIsSaidWithSoundOff) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    const size_t from = recording.Mark();
    ASSERT_NO_FATAL_FAILURE(Tell("sound off"));
    ASSERT_NO_FATAL_FAILURE(Tell("say Best yet! 157."));
    // Long enough for flite to have spoken on a loaded machine, had it been asked to.
    EXPECT_EQ(WaitForSound(from, 8000), NotHeard) << "speech was heard with sound off";
}

TEST_F(SpeechTest, WithoutTheSpeechModuleTheGameIsSilentAndSaysWhyOnce) {
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    ASSERT_NO_FATAL_FAILURE(StartGame({"QT_LOGGING_RULES=twindle.speech.info=true",
                                       "TWINDLE_SPEECH_MODULE=" + empty.filePath("libtwindle_flite_voice.so")}));
    const size_t from = recording.Mark();
    ASSERT_NO_FATAL_FAILURE(Tell("say Alphabet"));
    ASSERT_NO_FATAL_FAILURE(Tell("say Level Two"));
    EXPECT_EQ(WaitForSound(from, 8000), NotHeard) << "something was heard without the speech module";
    child.write("end\n");
    ASSERT_TRUE(child.waitForFinished(30000));
    const QString log = QString::fromLocal8Bit(child.readAllStandardError());
    EXPECT_EQ(log.count("no speech engine"), 1) << "the log said: " << log.toStdString();
}

TEST_F(SpeechTest, TheGameEndsAtOnceWhileItSpeaks) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    const size_t from = recording.Mark();
    ASSERT_NO_FATAL_FAILURE(Tell("say " + LongText));
    const size_t start = WaitForSound(from);
    ASSERT_NE(start, NotHeard) << "the long text was not heard";
    QElapsedTimer ending;
    ending.start();
    child.write("end\n");
    ASSERT_TRUE(child.waitForFinished(30000)) << "the game did not end";
    // Ending waits for nothing the voice does: far sooner than the five seconds of speech left.
    EXPECT_LT(ending.elapsed(), 2500) << "the end waited for the speech";
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << QString::fromLocal8Bit(child.readAllStandardError()).toStdString();
    EXPECT_EQ(child.exitCode(), 0);
}

} // namespace
