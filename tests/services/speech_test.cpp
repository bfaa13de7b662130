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
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

TEST(SpeechEngineTest, TheDesktopsSpeechDispatcherComesFirstThenTheGamesOwnVoice) {
    EXPECT_EQ(SpeechEngineOrder(true), QStringList({"speechd", "flite"})) << "speech-dispatcher running";
    EXPECT_EQ(SpeechEngineOrder(false), QStringList({"flite"})) << "no speech-dispatcher";
}

// A unix socket at path: listening while the object lives, or only a file that a server which has
// ended left behind.
class UnixSocket {
public:
    UnixSocket(const QString& path, bool listening) {
        fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        std::memcpy(address.sun_path, name.constData(), std::min(size_t(name.size()), sizeof address.sun_path - 1));
        EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << path.toStdString();
        if (listening) EXPECT_EQ(::listen(fd, 4), 0);
        else {
            ::close(fd);
            fd = -1;
        }
    }
    ~UnixSocket() {
        if (fd >= 0) ::close(fd);
    }

private:
    int fd = -1;
};

TEST(SpeechEngineTest, SpeechDispatcherCountsAsRunningOnlyWhereItsSocketAnswers) {
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    const QString socket = runtime.filePath("speech-dispatcher/speechd.sock");
    const QString elsewhere = runtime.filePath("elsewhere.sock");
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR"), savedAddress = qgetenv("SPEECHD_ADDRESS");
    enum class Kind { None, Listening, LeftBehind, PlainFile };
    const struct {
        const char* what;
        Kind inRuntime;
        Kind atAddress;
        bool useAddress;
        bool runs;
    } cases[] = {
        {"no socket, no address", Kind::None, Kind::None, false, false},
        {"a server listening in the session's runtime folder", Kind::Listening, Kind::None, false, true},
        {"the socket file of a server that has ended", Kind::LeftBehind, Kind::None, false, false},
        {"a plain file where the socket would be", Kind::PlainFile, Kind::None, false, false},
        {"an address naming a missing socket", Kind::Listening, Kind::None, true, false},
        {"an address naming a listening server", Kind::None, Kind::Listening, true, true},
        {"an address naming a socket left behind", Kind::Listening, Kind::LeftBehind, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(runtime.path()).removeRecursively();
        QDir().mkpath(runtime.filePath("speech-dispatcher"));
        std::vector<std::unique_ptr<UnixSocket>> sockets;
        for (const auto& [kind, path] : {std::pair{c.inRuntime, socket}, std::pair{c.atAddress, elsewhere}}) {
            if (kind == Kind::Listening || kind == Kind::LeftBehind)
                sockets.push_back(std::make_unique<UnixSocket>(path, kind == Kind::Listening));
            if (kind == Kind::PlainFile) {
                QFile file(path);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            }
        }
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        if (c.useAddress) qputenv("SPEECHD_ADDRESS", ("unix_socket:" + elsewhere).toLocal8Bit());
        else qunsetenv("SPEECHD_ADDRESS");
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

// The speech libraries are mapped by the speech thread once it speaks, never at the game's launch:
// speech-dispatcher's client through the desktop voice module, flite through the speech module.
TEST(SpeechServiceTest, NoSpeechLibraryIsInTheProgramUntilItSpeaks) {
    const auto speech = MakeSpeechService();
    speech->SetVolume(0.5);
    QFile maps(QStringLiteral("/proc/self/maps"));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    EXPECT_FALSE(mapped.contains("libspeechd")) << "speech-dispatcher's client library was loaded before anything was said";
    EXPECT_FALSE(mapped.contains("libflite")) << "flite was loaded before anything was said";
}

// A voice that keeps the texts it was given.
struct KeptTexts : SpeechVoice {
    QStringList* said;
    QSemaphore* each;
    KeptTexts(QStringList* s, QSemaphore* e) : said(s), each(e) {}
    void Say(const QString& text, double, const std::function<bool()>&) override {
        *said << text;
        each->release();
    }
    void Stop() override {}
};

qsizetype CodePoints(const QString& text) { return qsizetype(text.toUcs4().size()); }

TEST(SpeechServiceTest, AnyTextReachesTheVoiceBoundedInCodePointsAndBytes) {
    const QString letter = QStringLiteral("a");
    const struct {
        const char* what;
        QString text;
        QString starts; // what the voice is given begins so
    } cases[] = {
        {"a letter under 20,000 strike-through marks", letter + QString(20000, QChar(0x0336)), "a"},
        {"a letter under 120,000 strike-through marks", letter + QString(120000, QChar(0x0336)), "a"},
        {"50,000 letters", QString(50000, QChar('b')), "bbb"},
        {"20,000 letters each with one mark", QString("e\u0301").repeated(20000), "e\u0301e\u0301"},
        {"10,000 three-byte characters", QString(10000, QChar(0x732B)), QString(3, QChar(0x732B))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList said;
        QSemaphore each;
        {
            const auto speech = MakeSpeechService([&] { return SpeechEngine(std::make_unique<KeptTexts>(&said, &each)); });
            speech->Say(c.text);
            ASSERT_TRUE(each.tryAcquire(1, 60000)) << "nothing reached the voice";
        }
        ASSERT_EQ(said.size(), 1);
        const QString& got = said.front();
        EXPECT_LE(CodePoints(got), MaxSaidCodePoints) << "code points given to the voice";
        EXPECT_LE(got.toUtf8().size(), MaxSaidBytes) << "bytes given to the voice";
        EXPECT_TRUE(got.startsWith(c.starts)) << got.left(20).toStdString();
    }
}

TEST(SpeechServiceTest, ATextIsCutOnlyBetweenGraphemes) {
    const QString cat = QString::fromUtf8("\xF0\x9F\x90\x88"); // one code point outside the BMP
    const struct {
        const char* what;
        QString text;
        QString expected;
    } cases[] = {
        {"a word card", "Maya's turn", "Maya's turn"},
        {"an empty text", "", ""},
        {"an accented letter at the bound", QString(MaxSaidCodePoints - 1, QChar('x')) + "e\u0301" + "zz",
         QString(MaxSaidCodePoints - 1, QChar('x'))},
        {"a pair of surrogates at the bound", QString(MaxSaidCodePoints - 1, QChar('x')) + cat + cat,
         QString(MaxSaidCodePoints - 1, QChar('x')) + cat},
        {"a letter under many marks", "q" + QString(MaxSaidCodePoints, QChar(0x0336)), "q"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SayableText(c.text), c.expected);
    }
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
        EXPECT_EQ(wave.sampleRate, 16000);
        EXPECT_EQ(wave.channels, 1);
        EXPECT_EQ(wave.bitsPerSample, 16);
        const auto* first = reinterpret_cast<const int16_t*>(image->constData() + wave.offset);
        played->assign(first, first + wave.length / 2);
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
