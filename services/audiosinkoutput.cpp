#include "audiosinkoutput.h"

#include "soundmodule.h"

#include <QDeadlineTimer>
#include <QThread>
#include <algorithm>
#include <vector>

namespace {

std::vector<AudioSinkOutput*>& LiveOutputs() {
    static std::vector<AudioSinkOutput*> outputs;
    return outputs;
}

// A sound that reaches the audio thread later than this (the server was slow to answer) is skipped.
constexpr std::chrono::milliseconds StaleSound{500};

} // namespace

struct AudioSinkOutput::Player {
    std::unique_ptr<SinkPlayer> pSink; // none until the sound module is loaded, nor without one

    void Silence() {
        if (pSink) pSink->Silence();
    }

    void Play(const std::shared_ptr<const QByteArray>& image, const WaveSamples& wave) {
        if (pSink) pSink->Play(image, wave);
    }
};

std::unique_ptr<AudioOutput> MakeAudioSinkOutput() { return std::make_unique<AudioSinkOutput>(); }

AudioSinkOutput::AudioSinkOutput()
    : pPlayer(std::make_shared<Player>()), pThread(new QThread), pContext(new QObject),
      pQueued(std::make_shared<std::atomic<int>>(0)) {
    pThread->setObjectName(QStringLiteral("Twindle sound"));
    pContext->moveToThread(pThread);
    pThread->start();
    // Loading the sound module and its first look at the audio devices, which connects to the
    // sound server and can take long when the server does not answer, happen here, off the
    // window's thread; calls queue up behind.
    auto warmedUp = std::make_shared<std::promise<void>>();
    fuLastJob = warmedUp->get_future().share();
    QMetaObject::invokeMethod(
        pContext,
        [warmedUp, player = pPlayer, folder = ProgramFolder()] {
            if (const SinkPlayerFactory make = LoadSoundModule(folder).fnMake) player->pSink.reset(make());
            warmedUp->set_value();
        },
        Qt::QueuedConnection);
    LiveOutputs().push_back(this);
}

AudioSinkOutput::~AudioSinkOutput() {
    auto& outputs = LiveOutputs();
    outputs.erase(std::remove(outputs.begin(), outputs.end(), this), outputs.end());
    Stop();
    pThread->quit();
    if (pThread->wait(QDeadlineTimer(CallTimeout))) {
        delete pContext;
        delete pThread;
    }
    // Otherwise the thread is stuck inside the sound server's client library; it is left to the
    // end of the process rather than destroyed while it runs.
}

void AudioSinkOutput::Run(std::function<void(Player&)> job) {
    const bool idle = fuLastJob.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready;
    if (!idle && pQueued->load() >= MaxQueued) return;
    auto done = std::make_shared<std::promise<void>>();
    fuLastJob = done->get_future().share();
    ++*pQueued;
    const auto posted = std::chrono::steady_clock::now();
    QMetaObject::invokeMethod(
        pContext,
        [player = pPlayer, job = std::move(job), done, posted, queued = pQueued] {
            if (std::chrono::steady_clock::now() - posted < StaleSound) job(*player);
            else player->Silence();
            --*queued;
            done->set_value();
        },
        Qt::QueuedConnection);
    if (idle) fuLastJob.wait_for(CallTimeout);
}

void AudioSinkOutput::Start(const std::shared_ptr<const QByteArray>& image, const WaveSamples& wave) {
    Run([image, wave](Player& player) { player.Play(image, wave); });
}

void AudioSinkOutput::Stop() {
    Run([](Player& player) { player.Silence(); });
}

void AudioSinkOutput::StopAll() {
    for (AudioSinkOutput* output : LiveOutputs()) output->Stop();
}
