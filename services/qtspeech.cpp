#include "services/speech.h"

#include "services/logging.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QPointer>
#include <QTextToSpeech>
#include <QThread>
#include <QTimer>
#include <QVoice>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <utility>

QStringList SpeechEngineOrder(const QStringList& available, bool desktopRunsSpeechDispatcher) {
    QStringList order;
    if (desktopRunsSpeechDispatcher && available.contains(QStringLiteral("speechd"))) order << QStringLiteral("speechd");
    if (available.contains(QStringLiteral("flite"))) order << QStringLiteral("flite");
    return order;
}

bool DesktopRunsSpeechDispatcher() {
    // speech-dispatcher's clients find it by SPEECHD_ADDRESS or by its socket in the session's
    // runtime folder; opening a connection instead would start one where none runs.
    const QString address = qEnvironmentVariable("SPEECHD_ADDRESS");
    if (address.startsWith(QStringLiteral("unix_socket:")))
        return QFileInfo(address.mid(int(qstrlen("unix_socket:")))).exists();
    if (!address.isEmpty()) return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo(runtime + QStringLiteral("/speech-dispatcher/speechd.sock")).exists();
}

namespace {

// flite's voice at volume 1 is this much louder than the built-in sounds (measured at the sound
// server's output with the assets' loudness measure), so its volume is scaled down by it.
constexpr double FliteGain = 1.0;

// How long the end of the service waits for its thread before leaving it to the end of the process.
constexpr std::chrono::milliseconds EndWait{300};

// How long a text given to the engine, or a stop, may take before the voice stops waiting for it.
constexpr int StartWaitMs = 1500;
// How long a text that has started or failed is left alone.
constexpr int SettleMs = 150;

// The engine and what it is saying; lives on the speech thread only. Qt 6.4's flite engine can
// crash when it is told to stop or say something new while it is still making a text or stopping,
// so a cut or a new text that comes then waits until the text has started (or failed) or the
// engine has stopped, and only the latest of them is carried out.
struct Voice {
    SpeechEngineMaker fnMake;
    SpeechEngine engine;
    bool blnTried = false;
    bool blnStopping = false; // told to stop, its Ready not yet come
    bool blnMaking = false;   // a text was given to the engine and has not started or failed yet
    std::function<void()> fnWaiting; // the latest cut or text that came meanwhile
    QTimer* pStartWait = nullptr;
    QTimer* pSettle = nullptr;

    void Load() {
        if (blnTried) return;
        blnTried = true;
        engine = fnMake();
        if (!engine.pEngine) return;
        pStartWait = new QTimer(engine.pEngine.get());
        pStartWait->setSingleShot(true);
        pStartWait->setInterval(StartWaitMs);
        QObject::connect(pStartWait, &QTimer::timeout, engine.pEngine.get(), [this] { Made(); });
        pSettle = new QTimer(engine.pEngine.get());
        pSettle->setSingleShot(true);
        pSettle->setInterval(SettleMs);
        QObject::connect(pSettle, &QTimer::timeout, engine.pEngine.get(), [this] { Made(); });
        QObject::connect(engine.pEngine.get(), &QTextToSpeech::stateChanged, engine.pEngine.get(), [this](QTextToSpeech::State state) {
            // The engine fails on a text only just after it has started to play it: a started or
            // failed text is left alone a moment longer before anything is asked of the engine.
            if (state == QTextToSpeech::Speaking || state == QTextToSpeech::Error) pSettle->start();
            else if (state == QTextToSpeech::Ready && (blnMaking || blnStopping) && !pSettle->isActive()) Made();
        });
    }

    // The text being made has started or failed, or the engine has stopped: what waited for it is
    // carried out now.
    void Made() {
        blnMaking = false;
        blnStopping = false;
        pStartWait->stop();
        pSettle->stop();
        if (auto waiting = std::exchange(fnWaiting, nullptr)) waiting();
    }

    void Say(const QString& text, double volume) {
        Load();
        if (!engine.pEngine) return;
        if (blnMaking || blnStopping || pSettle->isActive()) {
            fnWaiting = [this, text, volume] { Say(text, volume); };
            return;
        }
        Stop();
        const auto start = [this, text, volume] {
            engine.pEngine->setVolume(std::clamp(volume * engine.dblGain, 0.0, 1.0));
            blnMaking = true;
            pStartWait->start();
            engine.pEngine->say(text);
        };
        // The new text starts once the engine has stopped.
        if (blnStopping) fnWaiting = start;
        else start();
    }

    void Stop() {
        if (!engine.pEngine) return;
        if (blnStopping) {
            fnWaiting = nullptr;
            return;
        }
        if (blnMaking || pSettle->isActive()) {
            fnWaiting = [this] { Stop(); };
            return;
        }
        if (engine.pEngine && engine.pEngine->state() == QTextToSpeech::Speaking) {
            blnStopping = true;
            pStartWait->start();
            engine.pEngine->stop();
        }
    }
};

class QtSpeech final : public SpeechService {
public:
    explicit QtSpeech(SpeechEngineMaker make) { pVoice->fnMake = std::move(make); }
    ~QtSpeech() override {
        ++*pGeneration;
        if (!pThread) return;
        QMetaObject::invokeMethod(pContext, [voice = pVoice] { voice->Stop(); voice->engine.pEngine.reset(); });
        pThread->quit();
        if (pThread->wait(QDeadlineTimer(EndWait))) {
            delete pContext;
            delete pThread;
        }
        // Otherwise the engine is stuck in the sound server or speech-dispatcher; the thread is
        // left to the end of the process rather than destroyed while it runs.
    }

    void Say(const QString& text) override {
        if (!blnSoundOn.load() || text.trimmed().isEmpty()) {
            Hush();
            return;
        }
        const quint64 generation = ++*pGeneration;
        Post([text, generation, latest = pGeneration, voice = pVoice, volume = dblVolume.load()] {
            // The engine starts at the first text; a text that a newer call has replaced before
            // the thread reached it is not started.
            voice->Load();
            if (generation == latest->load()) voice->Say(text, volume);
        });
    }

    void Hush() override {
        const quint64 generation = ++*pGeneration;
        if (pThread)
            Post([generation, latest = pGeneration, voice = pVoice] {
                if (generation == latest->load()) voice->Stop();
            });
    }

    void SetSoundOn(bool on) override {
        blnSoundOn.store(on);
        if (!on) Hush();
    }

    void SetVolume(double volume) override { dblVolume.store(std::clamp(volume, 0.0, 1.0)); }

    void Prepare() override {
        Post([voice = pVoice] { voice->Load(); });
    }

private:
    // Runs job on the speech thread, which starts with the first job.
    template <typename Job> void Post(Job&& job) {
        if (!pThread) {
            pThread = new QThread;
            pThread->setObjectName(QStringLiteral("Twindle speech"));
            pContext = new QObject;
            pContext->moveToThread(pThread);
            pThread->start();
        }
        QMetaObject::invokeMethod(pContext, std::forward<Job>(job), Qt::QueuedConnection);
    }

    std::shared_ptr<Voice> pVoice = std::make_shared<Voice>();
    QThread* pThread = nullptr;
    QObject* pContext = nullptr; // lives on the speech thread; jobs run in its event loop
    // The number of the latest Say or Hush; the thread skips what a later call has replaced.
    std::shared_ptr<std::atomic<quint64>> pGeneration = std::make_shared<std::atomic<quint64>>(0);
    std::atomic<bool> blnSoundOn{true};
    std::atomic<double> dblVolume{1.0};
};

} // namespace

SpeechEngine::SpeechEngine() = default;
SpeechEngine::SpeechEngine(std::unique_ptr<QTextToSpeech> engine, double gain) : pEngine(std::move(engine)), dblGain(gain) {}
SpeechEngine::SpeechEngine(SpeechEngine&&) noexcept = default;
SpeechEngine& SpeechEngine::operator=(SpeechEngine&&) noexcept = default;
SpeechEngine::~SpeechEngine() = default;

SpeechEngine MakeSpeechEngine() {
    const QStringList available = QTextToSpeech::availableEngines();
    for (const QString& name : SpeechEngineOrder(available, DesktopRunsSpeechDispatcher())) {
        auto engine = std::make_unique<QTextToSpeech>(name);
        if (engine->state() == QTextToSpeech::Error) continue;
        if (name != QStringLiteral("flite")) return {std::move(engine), 1.0};
        for (const QVoice& voice : engine->availableVoices())
            if (voice.name() == QLatin1String(FliteVoiceName)) engine->setVoice(voice);
        engine->setRate(FliteRate);
        return {std::move(engine), FliteGain};
    }
    qCInfo(lcSpeech) << "no speech engine could be started, the game says nothing; engines found:" << available;
    return {};
}

std::unique_ptr<SpeechService> MakeSpeechService(SpeechEngineMaker make) {
    return std::make_unique<QtSpeech>(std::move(make));
}
