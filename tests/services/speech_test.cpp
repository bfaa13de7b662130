// The speech service's choices and seams, without a sound server: which engine it picks, how a
// tile's sound reaches it, and that its calls never wait for the engine.
#include "services/speech.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTextToSpeech>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>

namespace {

TEST(SpeechEngineTest, TheDesktopsSpeechDispatcherComesFirstThenFliteThenNone) {
    const struct {
        const char* what;
        QStringList available;
        bool dispatcherRuns;
        QStringList order;
    } cases[] = {
        {"both engines, speech-dispatcher running", {"flite", "speechd"}, true, {"speechd", "flite"}},
        {"both engines, no speech-dispatcher", {"speechd", "flite"}, false, {"flite"}},
        {"only speech-dispatcher's, not running", {"speechd"}, false, {}},
        {"only flite, speech-dispatcher running", {"flite"}, true, {"flite"}},
        {"an unknown engine only", {"mock"}, true, {}},
        {"no engines", {}, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SpeechEngineOrder(c.available, c.dispatcherRuns), c.order);
    }
}

TEST(SpeechEngineTest, SpeechDispatcherCountsAsRunningOnlyWhereItsSocketIs) {
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    const QString socket = runtime.filePath("speech-dispatcher/speechd.sock");
    const QString elsewhere = runtime.filePath("elsewhere.sock");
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
        QDir(runtime.path()).removeRecursively();
        QDir().mkpath(runtime.filePath("speech-dispatcher"));
        if (c.socketInRuntime) {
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
        speech->Say("Alphabet"); // with sound off
    }
    EXPECT_EQ(made, 0);
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
