#pragma once

#include "services/sound.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>

class QObject;
class QThread;

// Plays each sound through the sound module (a new QAudioSink of the default output device), on a
// thread of its own, so that a sound plays on while the window's thread pauses, and a slow or stuck
// sound server never holds the window's thread. That thread loads the module WarmUpDelay after the
// output is made, once the window is up (loading it beside the window's start-up slows the start),
// or at the first sound if that comes sooner; without a module the output is silent. A call waits
// for the audio thread to carry it out, at most CallTimeout, when that thread is idle and has
// loaded the module; before that, or while the thread is busy (connecting to the server, or stuck
// in it), calls only queue up behind, and beyond MaxQueued they are dropped.
class AudioSinkOutput final : public AudioOutput {
public:
    AudioSinkOutput();
    ~AudioSinkOutput() override;
    void Start(const std::shared_ptr<const QByteArray>& image, const WaveSamples& wave) override;
    void Stop() override;

    // Stops every output there is; for the end of the program.
    static void StopAll();

    static constexpr std::chrono::milliseconds CallTimeout{200};
    static constexpr std::chrono::milliseconds WarmUpDelay{250};
    static constexpr int MaxQueued = 16;

private:
    struct Player;
    void Run(std::function<void(Player&)> job);

    std::shared_ptr<Player> audioPlayer; // used on the audio thread only
    QThread* thread = nullptr;
    QObject* context = nullptr; // lives on the audio thread; jobs run in its event loop
    std::shared_future<void> lastJobDone; // ready once the job posted last has run
    std::shared_ptr<std::atomic<int>> queued; // jobs posted and not yet done
    std::shared_ptr<std::atomic<bool>> loaded; // the audio thread has tried to load the module
};
