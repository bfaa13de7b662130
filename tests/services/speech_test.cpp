// The speech service's choices and seams, without a sound server: which engine it picks, how a
// tile's sound reaches it, and that its calls never wait for the engine.
#include "services/speech.h"
#include "services/speechlevel.h"
#include "tests/services/monitorrecording.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>
#include <cstdlib>

namespace {

TEST(SpeechEngineTest, TheDesktopsSpeechDispatcherComesFirstThenTheGamesOwnVoice) {
    // "speechd" is expected only where Qt has the engine and the dispatcher runs as well. "flite"
    // closes each order, even when Qt lists no engine, and the order of Qt's own list does not
    // matter.
    const struct {
        const char* what;
        QStringList qtEngines;
        bool dispatcherRuns;
        QStringList order;
    } cases[] = {
        {"Qt's speech-dispatcher engine, speech-dispatcher running", {"flite", "speechd"}, true, {"speechd", "flite"}},
        {"Qt's speech-dispatcher engine, no speech-dispatcher", {"speechd", "flite"}, false, {"flite"}},
        {"speech-dispatcher running, Qt without its engine", {"flite"}, true, {"flite"}},
        {"an unknown engine only", {"mock"}, true, {"flite"}},
        {"no Qt engines", {}, true, {"flite"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SpeechEngineOrder(c.qtEngines, c.dispatcherRuns), c.order);
    }
}

TEST(SpeechEngineTest, SpeechDispatcherCountsAsRunningOnlyWhereItsSocketIs) {
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    const QString socket = runtime.filePath("speech-dispatcher/speechd.sock");
    const QString elsewhere = runtime.filePath("elsewhere.sock");
    // The variables belong to the whole process, so they are put back for the tests that follow. A
    // null value means that the address was not set at all, which differs from set but empty.
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR"), savedAddress = qgetenv("SPEECHD_ADDRESS");
    const struct {
        const char* what;
        bool socketInRuntime;
        QString address;
        bool runs;
    } cases[] = {
        {"no socket, no address", false, {}, false},
        {"a socket in the session's runtime folder", true, {}, true},
        {"an address naming a missing socket", true, "unix_socket:" + elsewhere, false},
        {"a network address", false, "inet_socket:127.0.0.1:6560", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Takes away the socket file of the case before; the folder itself goes too and is made
        // again by the next line.
        QDir(runtime.path()).removeRecursively();
        QDir().mkpath(runtime.filePath("speech-dispatcher"));
        if (c.socketInRuntime) {
            // An ordinary file will do: the case expects a yes although nothing listens there.
            QFile file(socket);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        if (c.address.isEmpty()) qunsetenv("SPEECHD_ADDRESS");
        else qputenv("SPEECHD_ADDRESS", c.address.toLocal8Bit());
        EXPECT_EQ(DesktopRunsSpeechDispatcher(), c.runs);
    }
    qputenv("XDG_RUNTIME_DIR", savedRuntime);
    if (savedAddress.isNull()) qunsetenv("SPEECHD_ADDRESS");
    else qputenv("SPEECHD_ADDRESS", savedAddress);
}

// Records the calls that reach it, in order.
struct Calls : SoundService, SpeechService {
    // One list for both interfaces, so the order between a speech call and a sound call can be
    // seen.
    QStringList list;
    void PlayWave(const QString& name) override { list << "play " + name; }
    void StopWave() override { list << "stop"; }
    void Say(const QString& text) override { list << "say " + text; }
    void Hush() override { list << "hush"; }
    void SetSoundOn(bool on) override { list << (on ? "sound on" : "sound off"); }
    void SetVolume(double) override {}
};

TEST(SpeechCuttingSoundTest, ATilesSoundHushesTheSpeechBeforeItStarts) {
    Calls calls;
    SpeechCuttingSound tiles(calls, calls);
    tiles.PlayWave("wav1001");
    tiles.StopWave();
    // Stopping a tile's sound hushes the speech too, and again the hush comes first.
    EXPECT_EQ(calls.list, QStringList({"hush", "play wav1001", "hush", "stop"}));
}

TEST(SpeechServiceTest, CallsReturnWhileTheEngineIsStillStarting) {
    QSemaphore release;
    std::atomic<int> made{0};
    std::atomic<bool> waitedInVain{false};
    QSemaphore done;
    {
        // An engine that starts only once the calls below have returned; if a call waited for it,
        // the engine would give up waiting first.
        const auto speech = MakeSpeechService([&] {
            ++made;
            // The time limit keeps a service that does wait from hanging the test: the release
            // below would not be reached, and after 60 s this gives up and sets the flag.
            waitedInVain = !release.tryAcquire(1, 60000);
            done.release();
            return SpeechEngine{};
        });
        speech->Say("Alphabet");
        speech->Say("Level Two");
        speech->Hush();
        speech->SetSoundOn(false);
        speech->Say("Type Match");
        release.release();
        // Waits until the maker has run, as the service is destroyed at the end of this block. The
        // semaphore is released after the flag is written, so the flag can be read afterwards.
        ASSERT_TRUE(done.tryAcquire(1, 60000)) << "the engine was never made";
    }
    EXPECT_FALSE(waitedInVain) << "a call waited for the engine to start";
    EXPECT_EQ(made, 1) << "the engine is made once, at the first text";
}

TEST(SpeechServiceTest, NoEngineIsMadeUntilSomethingIsSaid) {
    std::atomic<int> made{0};
    {
        const auto speech = MakeSpeechService([&] {
            ++made;
            return SpeechEngine{};
        });
        speech->Hush();
        speech->SetVolume(0.5);
        speech->SetSoundOn(false);
        // The one call here that could ask for an engine; with sound off it must not.
        speech->Say("Alphabet"); // with sound off
    }
    EXPECT_EQ(made, 0);
}

// A tone of that frequency and amplitude (of full scale), with a click of clickLevel in its middle.
std::vector<int16_t> Tone(double frequency, double amplitude, double seconds, int rate, double clickLevel = 0) {
    std::vector<int16_t> samples(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(std::lround(32767 * amplitude * std::sin(2 * std::numbers::pi * frequency * double(i) / rate)));
    // A single sample in the middle, which raises the peak but hardly the loudness.
    if (clickLevel > 0) samples[samples.size() / 2] = static_cast<int16_t>(32767 * clickLevel);
    return samples;
}

std::vector<float> Floats(const std::vector<int16_t>& samples) {
    std::vector<float> out(samples.size());
    // Dividing by 32768 brings the whole 16-bit range into -1 up to just below 1.
    std::transform(samples.begin(), samples.end(), out.begin(), [](int16_t v) { return v / 32768.0f; });
    return out;
}

int Peak(const std::vector<int16_t>& samples) {
    int peak = 0;
    // Widened to int first, since the opposite of -32768 does not fit into 16 bits.
    for (int16_t v : samples) peak = std::max(peak, std::abs(int(v)));
    return peak;
}

TEST(SpeechLevelTest, TheLoudnessMeasureReadsAsTheAssetsOwn) {
    // A full-scale 1 kHz sine reads about -3 dB at any rate (the ear's curve lifts 1 kHz a little).
    for (int rate : {11025, 16000, 44100}) {
        SCOPED_TRACE(rate);
        EXPECT_NEAR(SoundLoudness(Floats(Tone(1000, 1.0, 1.0, rate)), rate), -3.0, 0.5);
    }
    // And the same as the asset generator's measure, of a sound whose loudest part is not the
    // whole: a low hum, then a louder high tone (which the ear's curve lifts).
    std::vector<int16_t> sound = Tone(80, 0.3, 0.6, 11025);
    const std::vector<int16_t> high = Tone(3000, 0.5, 0.5, 11025);
    sound.insert(sound.end(), high.begin(), high.end());
    QString error;
    const double assets = Loudness(sound, 0, sound.size(), error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_NEAR(SoundLoudness(Floats(sound), 11025), assets, 0.05);
}

TEST(SpeechLevelTest, SpeechIsBroughtToTheBuiltInSoundsLoudnessUnderTheirCeiling) {
    // The click is at full scale, twenty times the voice's 0.05. One gain for all samples could
    // not raise that voice without driving the click over the ceiling, yet the loudness must still
    // be met.
    const struct {
        const char* what;
        std::vector<int16_t> samples;
        int rate;
    } cases[] = {
        {"a quiet voice", Tone(300, 0.02, 1.0, 16000), 16000},
        {"a loud voice", Tone(300, 0.9, 1.0, 16000), 16000},
        {"a voice with a click far above the rest", Tone(300, 0.05, 1.0, 16000, 1.0), 16000},
        {"a short word", Tone(500, 0.1, 0.2, 11025), 11025},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<int16_t> levelled = LevelledSpeech(c.samples, c.rate);
        ASSERT_EQ(levelled.size(), c.samples.size());
        EXPECT_NEAR(SoundLoudness(Floats(levelled), c.rate), BuiltInLoudness, 0.1);
        // The 1 allows for rounding to whole sample values.
        EXPECT_LE(Peak(levelled), int(BuiltInCeiling * 32767) + 1) << "a peak rose above the ceiling";
    }
    // Silence has no loudness to work out a gain from, so it must come back unchanged.
    const std::vector<int16_t> silence(8000, 0);
    EXPECT_EQ(LevelledSpeech(silence, 16000), silence) << "silence came out as something else";
}

TEST(SpeechLevelTest, TheQuietBeforeTheVoiceIsCutTo10Ms) {
    // At 16000 samples a second, 10 ms are 160 samples. The lead of 3040 samples, 190 ms, loses
    // 2880, while a lead of 80 is neither cut nor filled up.
    const struct {
        const char* what;
        size_t quiet;    // samples of silence before the tone
        size_t expected; // samples of it left
    } cases[] = {
        {"flite's usual lead", 3040, 160},
        {"a lead shorter than 10 ms", 80, 80},
        {"no lead", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int16_t> samples(c.quiet, 0);
        const std::vector<int16_t> tone = Tone(300, 0.5, 0.3, 16000);
        // A sine starts at zero, and that sample would count as one more of the quiet lead.
        samples.insert(samples.end(), tone.begin() + 1, tone.end()); // from its first non-zero sample
        samples.insert(samples.end(), 1600, 0);
        const std::vector<int16_t> shortened = WithShortLead(samples, 16000);
        ASSERT_EQ(shortened.size(), samples.size() - (c.quiet - c.expected));
        // Compared from the end backwards, because only the front may change: the last 1600 zeros
        // and the 4799 tone samples before them must be the same.
        EXPECT_TRUE(std::equal(shortened.end() - 1600 - std::ptrdiff_t(tone.size() - 1), shortened.end(),
                               samples.end() - 1600 - std::ptrdiff_t(tone.size() - 1)))
            << "the voice itself or the quiet after it was cut";
    }
    const std::vector<int16_t> silence(8000, 0);
    EXPECT_EQ(WithShortLead(silence, 16000), silence);
}

// A voice that says a tone, and an output that keeps what it was given.
struct ToneVoice : TextVoice {
    std::vector<int16_t> samples = Tone(300, 0.05, 0.5, 16000);
    QStringList* calls = nullptr;
    // An empty result stands for a text that no sound could be made of; "?" is the test's way to
    // ask for one.
    SpokenSamples Speak(const QByteArray& text) override {
        *calls << "make " + QString::fromUtf8(text);
        return text.isEmpty() || text == "?" ? SpokenSamples{} : SpokenSamples{samples, 16000};
    }
};
struct KeptOutput : AudioOutput {
    QStringList* calls = nullptr;
    std::vector<int16_t>* played = nullptr;
    void Start(const std::shared_ptr<const QByteArray>& image, const WaveSamples& wave) override {
        *calls << "start";
        EXPECT_EQ(wave.intSampleRate, 16000);
        EXPECT_EQ(wave.intChannels, 1);
        EXPECT_EQ(wave.intBitsPerSample, 16);
        const auto* first = reinterpret_cast<const int16_t*>(image->constData() + wave.lngOffset);
        // The length is in bytes, two to a sample. The samples are copied, so the test can measure
        // them whatever becomes of the image.
        played->assign(first, first + wave.lngLength / 2);
    }
    void Stop() override { *calls << "stop"; }
};

TEST(SampleVoiceTest, ATextIsPlayedAtTheTilesLoudnessScaledByTheVolumeUnlessReplaced) {
    QStringList calls;
    std::vector<int16_t> played;
    auto text = std::make_unique<ToneVoice>();
    // The pointers are set before the voice and the output are moved into the engine, which owns
    // them from then on. What they point to stays with the test.
    text->calls = &calls;
    auto output = std::make_unique<KeptOutput>();
    output->calls = &calls;
    output->played = &played;
    const SpeechEngine voice = MakeSampleVoice(std::move(text), std::move(output));
    ASSERT_TRUE(voice);

    // The last argument is asked whether the text is still wanted; a no keeps the finished samples
    // from being played.
    voice->Say("Level Two", 1.0, [] { return true; });
    ASSERT_EQ(calls, QStringList({"make Level Two", "start"}));
    EXPECT_NEAR(SoundLoudness(Floats(played), 16000), BuiltInLoudness, 0.1);
    // What is being said stops at once, before the next text is made, which takes a while.
    voice->Say("Level Two", 0.5, [] { return true; });
    // Half the volume halves the amplitude: 20 times log10 of 0.5 is -6.02 dB.
    EXPECT_NEAR(SoundLoudness(Floats(played), 16000), BuiltInLoudness - 6.02, 0.1);
    voice->Say("Type Match", 1.0, [] { return false; }); // replaced while it was being made
    voice->Say("?", 1.0, [] { return true; });            // nothing could be made of it
    voice->Stop();
    // The third text stops the second and is then dropped, so nothing plays any more. That is why
    // neither "?" nor the final Stop adds another "stop".
    EXPECT_EQ(calls, QStringList({"make Level Two", "start", "stop", "make Level Two", "start", "stop", "make Type Match",
                                  "make ?"}));
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Made after googletest has taken its own flags out of the arguments, and kept until the tests
    // are done.
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
