#include "services/speech.h"

#include "services/logging.h"
#include "services/soundmodule.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QTextToSpeech>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <utility>

QStringList SpeechEngineOrder(const QStringList& qtEngines, bool desktopRunsSpeechDispatcher) {
    QStringList order;
    if (desktopRunsSpeechDispatcher && qtEngines.contains(QStringLiteral("speechd"))) order << QStringLiteral("speechd");
    order << QStringLiteral("flite");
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

SpeechEngine MakeSpeechEngine() {
    const bool dispatcher = DesktopRunsSpeechDispatcher();
    // Qt's engines are only looked for where the desktop's speech-dispatcher could be used.
    const QStringList qtEngines = dispatcher ? QTextToSpeech::availableEngines() : QStringList();
    for (const QString& name : SpeechEngineOrder(qtEngines, dispatcher))
        if (SpeechEngine voice = name == QStringLiteral("speechd") ? MakeDesktopVoice() : MakeOwnVoice()) return voice;
    qCInfo(lcSpeech) << "no speech engine could be started, the game says nothing; Qt's engines:" << qtEngines
                     << "; the game's own voice is looked for in" << SpeechModuleCandidates(ProgramFolder());
    return nullptr;
}

namespace {

// How long the end of the service waits for its thread before leaving it to the end of the process.
constexpr std::chrono::milliseconds EndWait{300};

// The voice, made on the speech thread at its first use and used there only.
struct Speaker {
    SpeechEngineMaker fnMake;
    SpeechEngine pVoice;
    bool blnTried = false;

    void Load() {
        if (blnTried) return;
        blnTried = true;
        pVoice = fnMake();
    }
};

class ThreadedSpeech final : public SpeechService {
public:
    explicit ThreadedSpeech(SpeechEngineMaker make) { pSpeaker->fnMake = std::move(make); }
    ~ThreadedSpeech() override {
        ++*pGeneration;
        if (!pThread) return;
        QMetaObject::invokeMethod(pContext, [speaker = pSpeaker] {
            if (speaker->pVoice) speaker->pVoice->Stop();
            speaker->pVoice.reset();
        });
        pThread->quit();
        if (pThread->wait(QDeadlineTimer(EndWait))) {
            delete pContext;
            delete pThread;
        }
        // Otherwise the voice is stuck in the sound server or speech-dispatcher; the thread is
        // left to the end of the process rather than destroyed while it runs.
    }

    void Say(const QString& text) override {
        if (!blnSoundOn.load() || text.trimmed().isEmpty()) {
            Hush();
            return;
        }
        const quint64 generation = ++*pGeneration;
        Post([text, generation, latest = pGeneration, speaker = pSpeaker, volume = dblVolume.load()] {
            // The voice is made at the first text; a text that a newer call has replaced before
            // the thread reached it, or while the voice made it, is not started.
            speaker->Load();
            const auto current = [generation, latest] { return generation == latest->load(); };
            if (current() && speaker->pVoice) speaker->pVoice->Say(text, volume, current);
        });
    }

    void Hush() override {
        const quint64 generation = ++*pGeneration;
        if (pThread)
            Post([generation, latest = pGeneration, speaker = pSpeaker] {
                if (generation == latest->load() && speaker->pVoice) speaker->pVoice->Stop();
            });
    }

    void SetSoundOn(bool on) override {
        blnSoundOn.store(on);
        if (!on) Hush();
    }

    void SetVolume(double volume) override { dblVolume.store(std::clamp(volume, 0.0, 1.0)); }

    void Prepare() override {
        Post([speaker = pSpeaker] { speaker->Load(); });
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

    std::shared_ptr<Speaker> pSpeaker = std::make_shared<Speaker>();
    QThread* pThread = nullptr;
    QObject* pContext = nullptr; // lives on the speech thread; jobs run in its event loop
    // The number of the latest Say or Hush; the thread skips what a later call has replaced.
    std::shared_ptr<std::atomic<quint64>> pGeneration = std::make_shared<std::atomic<quint64>>(0);
    std::atomic<bool> blnSoundOn{true};
    std::atomic<double> dblVolume{1.0};
};

} // namespace

std::unique_ptr<SpeechService> MakeSpeechService(SpeechEngineMaker make) {
    return std::make_unique<ThreadedSpeech>(std::move(make));
}
