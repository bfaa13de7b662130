// Recording a sound card in the editor, from the private sound server: the recorder listens to
// the null sink's monitor while a known tone plays into the sink.
#include "seteditor/recorddialog.h"
#include "seteditor/setdraft.h"
#include "sets/cards.h"
#include "tests/services/monitorrecording.h"
#include "tests/sets/setfiles.h"

#include <QAudioDevice>
#include <QLabel>
#include <QLineEdit>
#include <QMediaDevices>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <cmath>

namespace {

// What pactl answers, or an empty string when it fails; ok tells which.
QString Pactl(const QStringList& arguments, bool* ok = nullptr) {
    QProcess pactl;
    pactl.start("pactl", arguments);
    const bool ran = pactl.waitForFinished(10000) && pactl.exitStatus() == QProcess::NormalExit && pactl.exitCode() == 0;
    if (ok) *ok = ran;
    return ran ? QString::fromLocal8Bit(pactl.readAllStandardOutput()).trimmed() : QString();
}

// A microphone that hears what the sink plays: Qt lists no monitor as an input, so the test makes
// a source over the monitor and makes it the default one for as long as it runs.
class SinkMicrophone {
public:
    bool Make(const QString& sink) {
        strOldDefault = Pactl({"get-default-source"});
        strModule = Pactl({"load-module", "module-remap-source", "source_name=twindle_test_mic", "master=" + sink + ".monitor"});
        bool ok = false;
        Pactl({"set-default-source", "twindle_test_mic"}, &ok);
        return !strModule.isEmpty() && ok;
    }
    ~SinkMicrophone() {
        if (!strOldDefault.isEmpty()) Pactl({"set-default-source", strOldDefault});
        if (!strModule.isEmpty()) Pactl({"unload-module", strModule});
    }

private:
    QString strOldDefault, strModule;
};

double Rms(const std::vector<short>& samples) {
    double sum = 0;
    for (const short s : samples) sum += double(s) * s;
    return samples.empty() ? 0 : std::sqrt(sum / samples.size()) / 32768.0;
}

TEST(Recording, TakesUpToThreeSecondsOfWhatTheMicrophoneHearsWithItsLevelAndStoresItAsACard) {
    const QString sink = Pactl({"get-default-sink"});
    ASSERT_FALSE(sink.isEmpty()) << "no sound server to record from (run the tests with tests/run-tests.sh)";
    SinkMicrophone microphone;
    ASSERT_TRUE(microphone.Make(sink)) << "the sound server makes no source over its sink's monitor";
    // The sound server's devices are listed once Qt's connection to it is up.
    for (int tries = 0; tries < 100 && QMediaDevices::defaultAudioInput().id() != "twindle_test_mic"; ++tries) QTest::qWait(50);
    ASSERT_EQ(QMediaDevices::defaultAudioInput().id().toStdString(), "twindle_test_mic");

    QTemporaryDir tmp;
    const QString tone = tmp.filePath("tone.wav");
    WriteTone(tone, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 1, 8.0);
    QProcess player;
    player.start("paplay", {"-d", sink, tone});
    ASSERT_TRUE(player.waitForStarted(5000));
    QTest::qWait(1000); // the tone is flowing before the recording starts

    SetDraft draft(tmp.filePath("sets"));
    RecordSoundDialog dialog;
    dialog.show();
    QSignalSpy finished(&dialog.Recorder(), &SoundRecorder::Finished);
    int loudest = 0;
    QObject::connect(dialog.barLevel, &QProgressBar::valueChanged, [&](int v) { loudest = std::max(loudest, v); });
    QTest::mouseClick(dialog.recordButton, Qt::LeftButton);
    ASSERT_EQ(dialog.recordButton->text(), "&Stop") << dialog.statusLabel->text().toStdString();
    ASSERT_TRUE(finished.wait(10000)) << "the recording did not stop at its limit";
    EXPECT_EQ(dialog.Recorder().Milliseconds(), SoundRecorder::MaxMilliseconds);
    EXPECT_GT(loudest, 20) << "the level meter did not move";
    EXPECT_EQ(dialog.barLevel->value(), 0) << "the meter stays up after the recording";
    EXPECT_EQ(dialog.recordButton->text(), "&Record Again");
    ASSERT_TRUE(dialog.addButton->isEnabled());
    // The card the editor stores is what the sound service plays, and not silent.
    const int id = draft.AddRecording(dialog.Recorder().Samples(), dialog.Recorder().Rate(), "meow");
    const DraftCard* card = draft.Card(id);
    ASSERT_NE(card, nullptr);
    ASSERT_EQ(card->Problem, "");
    const QString stored = card->Folder + "/" + SoundFileName(card->Stem);
    EXPECT_EQ(CheckSound(stored), "");
    SF_INFO info{};
    SNDFILE* in = sf_open(QFile::encodeName(stored).constData(), SFM_READ, &info);
    ASSERT_NE(in, nullptr);
    std::vector<short> back(static_cast<size_t>(info.frames));
    sf_readf_short(in, back.data(), info.frames);
    sf_close(in);
    EXPECT_EQ(info.channels, 1);
    EXPECT_EQ(info.frames, dialog.Recorder().Rate() * 3);
    // The tone is written at half scale: its RMS is about 0.35.
    EXPECT_GT(Rms(back), 0.1) << "the recorded card is nearly silent";

    // Record again, while the tone still plays: a new, shorter take replaces the old one.
    QTest::mouseClick(dialog.recordButton, Qt::LeftButton);
    // The sound server starts the new take after a moment, a longer one on a loaded machine.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.Recorder().Milliseconds() > 0; }, 5000)) << "the new take hears nothing";
    QTest::qWait(300);
    QTest::mouseClick(dialog.recordButton, Qt::LeftButton);
    EXPECT_LT(dialog.Recorder().Milliseconds(), SoundRecorder::MaxMilliseconds);
    EXPECT_GT(dialog.Recorder().Milliseconds(), 0);
    player.kill();
    player.waitForFinished(2000);

    // Play sends the take to the speakers: the sink hears it.
    MonitorRecording heard;
    QString error;
    ASSERT_TRUE(heard.Start(error)) << error.toStdString();
    const size_t from = heard.Mark();
    ASSERT_TRUE(dialog.playButton->isEnabled());
    QTest::mouseClick(dialog.playButton, Qt::LeftButton);
    QTest::qWait(1500);
    const std::vector<int16_t>& after = heard.Recorded();
    EXPECT_GT(Rms(std::vector<short>(after.begin() + static_cast<std::ptrdiff_t>(from), after.end())), 0.05)
        << "Play sent nothing to the speakers";
}

// A parent presses Record and speaks at once: the take holds what the microphone heard from the
// press on, and the dialog says "Recording" only while something is being taken.
TEST(Recording, TakesWhatIsSaidRightAfterThePressAndSaysRecordingOnlyWhileItTakes) {
    const QString sink = Pactl({"get-default-sink"});
    ASSERT_FALSE(sink.isEmpty()) << "no sound server to record from (run the tests with tests/run-tests.sh)";
    SinkMicrophone microphone;
    ASSERT_TRUE(microphone.Make(sink)) << "the sound server makes no source over its sink's monitor";
    for (int tries = 0; tries < 100 && QMediaDevices::defaultAudioInput().id() != "twindle_test_mic"; ++tries) QTest::qWait(50);
    ASSERT_EQ(QMediaDevices::defaultAudioInput().id().toStdString(), "twindle_test_mic");

    struct Row {
        const char* Case;
        int ReadingMs; // how long the dialog is open before the press
        int BoundMs;   // by when the take holds its first samples
    };
    for (const Row& r : {Row{"Record pressed a few seconds after the dialog opened", 3000, 1000},
                         Row{"Record pressed the moment the dialog opened", 0, 5000}}) {
        SCOPED_TRACE(r.Case);
        RecordSoundDialog dialog;
        dialog.show();
        QTest::qWait(r.ReadingMs);
        bool saidTooEarly = false;
        QObject::connect(&dialog.Recorder(), &SoundRecorder::Level, &dialog, [&] {
            if (dialog.Recorder().Samples().empty() && dialog.statusLabel->text().startsWith("Recording")) saidTooEarly = true;
        });
        QTest::mouseClick(dialog.recordButton, Qt::LeftButton);
        ASSERT_EQ(dialog.recordButton->text(), "&Stop") << dialog.statusLabel->text().toStdString();
        if (dialog.Recorder().Samples().empty())
            EXPECT_FALSE(dialog.statusLabel->text().startsWith("Recording"))
                << "the dialog says " << dialog.statusLabel->text().toStdString() << " while nothing is taken yet";
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.Recorder().Milliseconds() > 0; }, r.BoundMs))
            << "nothing was taken within " << r.BoundMs << " ms of the press: the first words said are lost";
        EXPECT_FALSE(saidTooEarly) << "the dialog said Recording before anything was taken";
        QTest::mouseClick(dialog.recordButton, Qt::LeftButton);
        EXPECT_EQ(dialog.recordButton->text(), "&Record Again") << "Stop did not end the take";
    }
}

} // namespace
