#include "services/audiosinkoutput.h"

#include "services/logging.h"
#include "services/soundmodule.h"

#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <mutex>
#include <vector>

namespace {

// The outputs there are: the tiles' on the window's thread, the voice's on the speech thread.
std::vector<AudioSinkOutput*>& LiveOutputs() {
    static std::vector<AudioSinkOutput*> outputs;
    return outputs;
}
std::mutex& LiveOutputsLock() {
    static std::mutex lock;
    return lock;
}

// A sound that reaches the audio thread later than this (the server was slow to answer) is skipped.
constexpr std::chrono::milliseconds StaleSound{500};

} // namespace

struct AudioSinkOutput::Player {
    QString programFolder;                  // where to look for the sound module first
    std::shared_ptr<std::atomic<bool>> loaded;
    std::unique_ptr<SinkPlayer> sink; // none until the sound module is loaded, nor without one

    // Loads the sound module and connects to the sound server, once.
    void Load() {
        if (loaded->load()) return;
        if (SoundOutputModule* module = LoadSoundModule(programFolder).plugin) sink.reset(module->MakePlayer());
        loaded->store(true);
    }

    void Silence() {
        if (sink) sink->Silence();
    }

    void Play(const std::shared_ptr<const QByteArray>& image, const WaveSamples& wave) {
        Load();
        if (sink) sink->Play(image, wave);
    }
};

std::unique_ptr<AudioOutput> MakeAudioSinkOutput() { return std::make_unique<AudioSinkOutput>(); }

AudioSinkOutput::AudioSinkOutput()
    : audioPlayer(std::make_shared<Player>()), thread(new QThread), context(new QObject),
      queued(std::make_shared<std::atomic<int>>(0)), loaded(std::make_shared<std::atomic<bool>>(false)) {
    audioPlayer->programFolder = ProgramFolder();
    audioPlayer->loaded = loaded;
    thread->setObjectName(QStringLiteral("Twindle sound"));
    context->moveToThread(thread);
    thread->start();
    // Loading the sound module and its first look at the audio devices, which connects to the
    // sound server and can take long when the server does not answer, happen on the audio
    // thread, a little after the window has come up.
    std::promise<void> idle;
    idle.set_value();
    lastJobDone = idle.get_future().share();
    QMetaObject::invokeMethod(
        context,
        [context = context, player = audioPlayer] {
            QTimer::singleShot(WarmUpDelay, context, [player] { player->Load(); });
        },
        Qt::QueuedConnection);
    const std::lock_guard lock(LiveOutputsLock());
    LiveOutputs().push_back(this);
}

AudioSinkOutput::~AudioSinkOutput() {
    {
        const std::lock_guard lock(LiveOutputsLock());
        auto& outputs = LiveOutputs();
        outputs.erase(std::remove(outputs.begin(), outputs.end(), this), outputs.end());
    }
    Stop();
    thread->quit();
    if (thread->wait(QDeadlineTimer(CallTimeout))) {
        delete context;
        delete thread;
    }
    // Otherwise the thread is stuck inside the sound server's client library; it is left to the
    // end of the process rather than destroyed while it runs.
}

void AudioSinkOutput::Run(std::function<void(Player&)> job) {
    const bool idle =
        loaded->load() && lastJobDone.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready;
    if (!idle && queued->load() >= MaxQueued) return;
    auto done = std::make_shared<std::promise<void>>();
    lastJobDone = done->get_future().share();
    ++*queued;
    const auto posted = std::chrono::steady_clock::now();
    QMetaObject::invokeMethod(
        context,
        [player = audioPlayer, job = std::move(job), done, posted, queued = queued] {
            if (std::chrono::steady_clock::now() - posted < StaleSound) job(*player);
            else player->Silence();
            --*queued;
            done->set_value();
        },
        Qt::QueuedConnection);
    if (idle) lastJobDone.wait_for(CallTimeout);
}

void AudioSinkOutput::Start(const std::shared_ptr<const QByteArray>& image, const WaveSamples& wave) {
    // A format the audio output cannot take (a rate of a few hertz stops its thread) is silence.
    if (const QString why = UnplayableReason(wave, image ? image->size() : 0); !why.isEmpty()) {
        qCInfo(lcSound) << "a sound is not played:" << why;
        Stop();
        return;
    }
    Run([image, wave](Player& player) { player.Play(image, wave); });
}

void AudioSinkOutput::Stop() {
    Run([](Player& player) { player.Silence(); });
}

void AudioSinkOutput::StopAll() {
    // Each output may be in use on its own thread: its audio thread is asked to silence it
    // directly, past the output's queue of calls, and waited for at most CallTimeout when it is
    // idle (a thread stuck in the sound server is not waited for).
    const std::lock_guard lock(LiveOutputsLock());
    for (AudioSinkOutput* output : LiveOutputs()) {
        auto done = std::make_shared<std::promise<void>>();
        std::future<void> silenced = done->get_future();
        QMetaObject::invokeMethod(
            output->context,
            [player = output->audioPlayer, done] {
                player->Silence();
                done->set_value();
            },
            Qt::QueuedConnection);
        if (output->loaded->load() && output->queued->load() == 0) silenced.wait_for(CallTimeout);
    }
}
