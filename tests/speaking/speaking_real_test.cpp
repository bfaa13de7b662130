// What the game says aloud through the real window, its real voice and its real tile sounds, heard
// from the private sound server's null sink by the recogniser the assets' speech measure uses. Runs
// through tests/run-tests.sh; without the server, recorder or recogniser these tests fail and say why.
// Each wait allows a loaded machine plenty of time: they check what is heard, not how soon.
#include "speaking/speakingroom.h"
#include "tests/common/arena_harness.h"
#include "tests/services/monitorrecording.h"
#include "tests/services/wavetools.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

constexpr int Rate = MonitorRecording::Rate;
constexpr int LoudThreshold = 600;
constexpr size_t NotHeard = MonitorRecording::NotHeard;

double Seconds(size_t samples) { return double(samples) / Rate; }

// A score as the voice says it, in the recogniser's words.
QString NumberWords(int n) {
    static const char* const ones[] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine",
                                       "ten", "eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen",
                                       "seventeen", "eighteen", "nineteen"};
    static const char* const tens[] = {"", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};
    QStringList words;
    if (n >= 100) {
        words << ones[n / 100] << "hundred";
        n %= 100;
        if (n == 0) return words.join(' ');
    }
    if (n >= 20) {
        words << tens[n / 10];
        if (n % 10) words << ones[n % 10];
    } else {
        words << ones[n];
    }
    return words.join(' ');
}

// A text as the recogniser's grammar spells it.
QString Phrase(const QString& text) {
    return text.toLower().remove(QRegularExpression("[^a-z' ]")).simplified();
}

const QByteArray Pictures = "[Game Settings]\r\nImage=4\r\nLevel=2\r\nScoring=True\r\nSound=True\r\nStrategy=1\r\n";

class SpokenThroughTheWindow : public ::testing::Test {
protected:
    void SetUp() override {
        QString error;
        ASSERT_TRUE(recording.Start(error)) << error.toStdString();
        ASSERT_TRUE(!RunTool("sh", {"-c", "command -v pocketsphinx_continuous"}, error).isEmpty())
            << "the recogniser pocketsphinx_continuous is not installed (make deps)";
    }
    void TearDown() override {
        if (h.Arena) h.A().close();
        recording.Mark();
    }
    void Open(const QByteArray& settings) {
        h.WriteSettings(settings);
        h.Voice = voice.get();
        h.TileSound = &tiles;
        const size_t from = recording.Mark();
        h.Open();
        // The start says what to do once the first frame is drawn: it is heard out before a case
        // begins (with sound or the voice off, nothing comes).
        if (const size_t start = WaitForSound(from, 3000); start != NotHeard) WaitForQuiet(start, 0.5);
    }
    size_t WaitForSound(size_t from, int waitMs = 30000) { return recording.WaitForLoud(from, LoudThreshold, waitMs); }
    size_t LastLoudSample(size_t from) { return ::LastLoudSample(recording.Recorded(), from, LoudThreshold); }
    // Waits until the sink has been quiet for quietSeconds after what it played since from.
    void WaitForQuiet(size_t from, double quietSeconds) { recording.WaitForQuiet(from, LoudThreshold, quietSeconds); }
    // What the recogniser hears from from on, once the voice has finished, choosing among phrases.
    QString HeardAfter(size_t from, const QStringList& phrases) {
        const size_t start = WaitForSound(from);
        if (start == NotHeard) return QStringLiteral("(nothing)");
        WaitForQuiet(start, 1.0);
        QString error;
        const QString heard = HeardPhrase(recording.Recorded(), from, recording.Mark(), phrases, error);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        return heard;
    }

    MonitorRecording recording;
    std::unique_ptr<SpeechService> voice = MakeSpeechService();
    AudioSinkSound sound;
    SpeechCuttingSound tiles{sound, *voice};
    ArenaHarness h;
};

TEST_F(SpokenThroughTheWindow, TheVerdictAndScoreAreHeardAtGameOver) {
    Open(Pictures);
    h.PlayToTheEnd(30);
    const int score = h.Label("lblScoreThis")->Caption().section(' ', -1).toInt();
    ASSERT_GT(score, 0);
    const QString said = "best yet " + NumberWords(score);
    const size_t from = recording.Mark();
    // The last tile's sound may still be heard: the verdict comes after it, and the recogniser hears both.
    const QStringList phrases{said, "best yet " + NumberWords(score + 10), "good play", "got them", "wow",
                              "level two", "type match"};
    EXPECT_EQ(HeardAfter(from, phrases).toStdString(), said.toStdString());
}

TEST_F(SpokenThroughTheWindow, AShiftClickInTypeMatchIsHeardAsTheTypeDescription) {
    Open("[Game Settings]\r\nImage=4\r\nLevel=3\r\nSound=True\r\nStrategy=2\r\n");
    // Descriptions the voice is known to say whole: Qt 6.4's flite engine drops some texts (see the
    // disabled test of the speech service).
    const QStringList sayable{"i'm a vehicle", "i'm a tree", "i'm a fruit", "i'm a home", "i'm a toy", "i'm a wild animal",
                              "i'm a symbol", "i'm a flower", "i'm a bird", "i'm a musical instrument"};
    int tile = -1;
    QStringList phrases; // every description of the deal is a phrase the recogniser may choose
    for (int deal = 0; deal < 20 && tile < 0; ++deal) {
        if (deal > 0) h.A().NewGame();
        phrases.clear();
        for (int i = 0; i < h.TileCount(); ++i) {
            const auto topic = h.B().TypeTopic(i);
            if (!topic) continue;
            phrases << Phrase(h.A().ThisGame.Help(*topic));
            if (tile < 0 && sayable.contains(phrases.back())) tile = i;
        }
    }
    ASSERT_GE(tile, 0) << "no deal had a description the voice says whole";
    phrases.removeDuplicates();
    const QString expected = Phrase(h.A().ThisGame.Help(*h.B().TypeTopic(tile)));
    QTest::qWait(300);
    const size_t from = recording.Mark();
    h.Press(tile, Qt::LeftButton, Qt::ShiftModifier);
    h.Release(tile, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(HeardAfter(from, phrases + QStringList{"level two", "type match"}).toStdString(), expected.toStdString());
}

TEST_F(SpokenThroughTheWindow, AChoicesNameIsHeardWhenItsIconIsClicked) {
    Open(Pictures);
    const QStringList phrases{"level two", "level three", "type match", "direct match", "best yet", "numbers"};
    const struct {
        const char* icon;
        const char* heard;
    } cases[] = {{"imgStrategy(1)", "type match"}, {"imgLevel(1)", "level two"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.icon);
        const size_t from = recording.Mark();
        h.ClickControl(h.Find<QWidget>(c.icon));
        EXPECT_EQ(HeardAfter(from, phrases).toStdString(), c.heard);
    }
}

TEST_F(SpokenThroughTheWindow, ATilesSoundCutsTheVoiceOff) {
    Open("[Game Settings]\r\nImage=5\r\nLevel=2\r\nSound=True\r\nStrategy=1\r\n");
    // The two ways to play: about five seconds of speech.
    const size_t from = recording.Mark();
    h.A().mnuHelp_Click(54);
    const size_t start = WaitForSound(from);
    ASSERT_NE(start, NotHeard) << "the help text was not heard";
    QTest::qWait(700);
    const size_t cut = recording.Mark();
    h.ClickTile(0);
    WaitForQuiet(cut, 1.5);
    const size_t last = LastLoudSample(cut);
    ASSERT_LT(last, recording.Recorded().size()) << "the tile was not heard";
    // The help text runs about five seconds; cut after under one, only the tile's sound follows.
    EXPECT_LT(Seconds(last - cut), 2.5) << "the voice played on after the tile's sound";
}

TEST_F(SpokenThroughTheWindow, NothingIsHeardWithSoundOffOrSayTextsAloudOff) {
    const struct {
        const char* what;
        QByteArray settings;
    } cases[] = {
        {"sound off", "[Game Settings]\r\nImage=4\r\nLevel=2\r\nScoring=True\r\nSound=False\r\nStrategy=2\r\n"},
        {"Say Texts Aloud off",
         "[Game Settings]\r\nImage=4\r\nLevel=2\r\nScoring=True\r\nSound=True\r\nStrategy=2\r\nSayTextsAloud=False\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (h.Arena) h.A().close();
        h.Arena.reset();
        Open(c.settings);
        const size_t from = recording.Mark();
        h.Press(0, Qt::LeftButton, Qt::ShiftModifier);
        h.Release(0, Qt::LeftButton, Qt::ShiftModifier);
        h.A().mnuHelp_Click(53);
        h.ClickControl(h.Find<QWidget>("imgLevel(1)"));
        // Long enough for the voice to have spoken on a loaded machine, had it been asked to.
        EXPECT_EQ(WaitForSound(from, 8000), NotHeard) << "the voice was heard";
    }
}

TEST_F(SpokenThroughTheWindow, AQuitWhileTheVoiceSpeaksEndsAtOnceAndSilencesIt) {
    Open(Pictures);
    const size_t from = recording.Mark();
    h.A().mnuHelp_Click(54);
    ASSERT_NE(WaitForSound(from), NotHeard) << "the help text was not heard";
    QElapsedTimer closing;
    closing.start();
    h.A().mnuGameQuit_Click();
    const qint64 took = closing.elapsed();
    EXPECT_EQ(h.Closes, 1);
    EXPECT_LT(took, 200) << "the close waited for the voice";
    const size_t closed = recording.Mark();
    WaitForQuiet(closed, 1.0);
    const size_t last = LastLoudSample(closed);
    EXPECT_TRUE(last == recording.Recorded().size() || Seconds(last - closed) < 0.8)
        << "the voice went on " << Seconds(last - closed) << " s after the close";
}

} // namespace
