#include "services/speech.h"

#include "services/logging.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QTextToSpeech>
#include <QThread>
#include <QVoice>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <utility>

QStringList SpeechEngineOrder(const QStringList& available, bool desktopRunsSpeechDispatcher) {
    QStringList order;
    if (desktopRunsSpeechDispatcher && available.contains(QStringLiteral("speechd"))) order << QStringLiteral("speechd");
    if (available.contains(QStringLiteral("flite"))) order << QStringLiteral("flite");
    return order;
}

QStringList SpeechSentences(const QString& text) {
    static const QRegularExpression end(QStringLiteral("(?<=[.!?])\\s+"));
    QStringList sentences = text.simplified().split(end, Qt::SkipEmptyParts);
    return sentences;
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

// The engine and what it is saying; lives on the speech thread only. A text is said one sentence
// after the other: the engine makes the whole of what it is given before its first sample, so the
// first sentence alone is heard sooner.
struct Voice {
    SpeechEngineMaker fnMake;
    SpeechEngine engine;
    bool blnTried = false;
    QStringList pending;   // the sentences still to say
    bool blnHeard = false; // the sentence given last has started

    void Load() {
        if (blnTried) return;
        blnTried = true;
        engine = fnMake();
        if (!engine.pEngine) return;
        QObject::connect(engine.pEngine.get(), &QTextToSpeech::stateChanged, engine.pEngine.get(), [this](QTextToSpeech::State state) {
            if (state == QTextToSpeech::Speaking) blnHeard = true;
            // A stop's own Ready comes before the next sentence has started, and moves nothing on; a
            // sentence the engine fails on is passed over for the next.
            else if ((state == QTextToSpeech::Ready || state == QTextToSpeech::Error) && std::exchange(blnHeard, false)) Next();
        });
    }

    void Say(const QString& text, double volume) {
        Load();
        if (!engine.pEngine) return;
        Stop();
        engine.pEngine->setVolume(std::clamp(volume * engine.dblGain, 0.0, 1.0));
        pending = SpeechSentences(text);
        Next();
    }

    void Next() {
        if (!pending.isEmpty()) engine.pEngine->say(pending.takeFirst());
    }

    void Stop() {
        pending.clear();
        blnHeard = false;
        if (engine.pEngine && engine.pEngine->state() == QTextToSpeech::Speaking) engine.pEngine->stop();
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
