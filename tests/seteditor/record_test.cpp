// Recording a sound card in the editor, from the private sound server: the recorder listens to
// the null sink's monitor while a known tone plays into the sink.
#include "seteditor/recorddialog.h"
#include "seteditor/seteditor.h"
#include "sets/cards.h"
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

QString DefaultSink() {
    QProcess pactl;
    pactl.start("pactl", {"get-default-sink"});
    if (!pactl.waitForFinished(10000) || pactl.exitCode() != 0) return {};
    return QString::fromLocal8Bit(pactl.readAllStandardOutput()).trimmed();
}

double Rms(const std::vector<short>& samples) {
    double sum = 0;
    for (const short s : samples) sum += double(s) * s;
    return samples.empty() ? 0 : std::sqrt(sum / samples.size()) / 32768.0;
}

TEST(Recording, TakesUpToThreeSecondsOfWhatTheMicrophoneHearsWithItsLevelAndStoresItAsACard) {
    const QString sink = DefaultSink();
    ASSERT_FALSE(sink.isEmpty()) << "no sound server to record from (run the tests with tests/run-tests.sh)";
    QAudioDevice monitor;
    for (const QAudioDevice& d : QMediaDevices::audioInputs())
        if (d.id() == (sink + ".monitor").toUtf8()) monitor = d;
    ASSERT_FALSE(monitor.isNull()) << "the sink's monitor is not an input";

    QTemporaryDir tmp;
    const QString tone = tmp.filePath("tone.wav");
    WriteTone(tone, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 1, 6.0);
    QProcess player;
    player.start("paplay", {"-d", sink, tone});
    ASSERT_TRUE(player.waitForStarted(5000));
    QTest::qWait(500);

    SetEditor editor(tmp.filePath("sets"));
    RecordSoundDialog dialog(&editor);
    dialog.Recorder().UseDevice(monitor);
    dialog.show();
    QSignalSpy finished(&dialog.Recorder(), &SoundRecorder::Finished);
    int loudest = 0;
    QObject::connect(dialog.barLevel, &QProgressBar::valueChanged, [&](int v) { loudest = std::max(loudest, v); });
    QTest::mouseClick(dialog.btnRecord, Qt::LeftButton);
    ASSERT_EQ(dialog.btnRecord->text(), "&Stop") << dialog.lblStatus->text().toStdString();
    ASSERT_TRUE(finished.wait(10000)) << "the recording did not stop at its limit";
    EXPECT_EQ(dialog.Recorder().Milliseconds(), SoundRecorder::MaxMilliseconds);
    EXPECT_GT(loudest, 20) << "the level meter did not move";
    EXPECT_EQ(dialog.barLevel->value(), 0) << "the meter stays up after the recording";
    EXPECT_EQ(dialog.btnRecord->text(), "&Record Again");
    ASSERT_TRUE(dialog.btnAdd->isEnabled());
    player.kill();
    player.waitForFinished(2000);

    // The card the editor stores is what the sound service plays, and not silent.
    const int id = editor.Draft().AddRecording(dialog.Recorder().Samples(), dialog.Recorder().Rate(), "meow");
    const DraftCard* card = editor.Draft().Card(id);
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

    // Record again: a new take replaces the old one.
    QTest::mouseClick(dialog.btnRecord, Qt::LeftButton);
    QTest::qWait(300);
    QTest::mouseClick(dialog.btnRecord, Qt::LeftButton);
    EXPECT_LT(dialog.Recorder().Milliseconds(), SoundRecorder::MaxMilliseconds);
    EXPECT_GT(dialog.Recorder().Milliseconds(), 0);
}

} // namespace
