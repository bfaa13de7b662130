// The desktop's speech-dispatcher through Qt's text-to-speech.
#include "services/speech.h"

#include <QTextToSpeech>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <utility>

namespace {

// How long a text given to the engine, or a stop, may take before the voice stops waiting for it.
constexpr int StartWaitMs = 1500;
// How long a text that has started or failed is left alone.
constexpr int SettleMs = 150;

// Qt 6.4's engines can crash when told to stop or say something new while still making a text or
// stopping, so a cut or a new text that comes then waits until the text has started (or failed)
// or the engine has stopped, and only the latest of them is carried out.
class DesktopVoice final : public SpeechVoice {
public:
    explicit DesktopVoice(std::unique_ptr<QTextToSpeech> engine) : pEngine(std::move(engine)) {
        pStartWait = new QTimer(pEngine.get());
        pStartWait->setSingleShot(true);
        pStartWait->setInterval(StartWaitMs);
        QObject::connect(pStartWait, &QTimer::timeout, pEngine.get(), [this] { Made(); });
        pSettle = new QTimer(pEngine.get());
        pSettle->setSingleShot(true);
        pSettle->setInterval(SettleMs);
        QObject::connect(pSettle, &QTimer::timeout, pEngine.get(), [this] { Made(); });
        QObject::connect(pEngine.get(), &QTextToSpeech::stateChanged, pEngine.get(), [this](QTextToSpeech::State state) {
            // The engine fails on a text only just after it has started to play it: a started or
            // failed text is left alone a moment longer before anything is asked of the engine.
            if (state == QTextToSpeech::Speaking || state == QTextToSpeech::Error) pSettle->start();
            else if (state == QTextToSpeech::Ready && (blnMaking || blnStopping) && !pSettle->isActive()) Made();
        });
    }
    ~DesktopVoice() override {
        fnWaiting = nullptr;
        if (!blnMaking && !blnStopping && !pSettle->isActive() && pEngine->state() == QTextToSpeech::Speaking)
            pEngine->stop();
    }

    void Say(const QString& text, double volume, const std::function<bool()>&) override {
        if (blnMaking || blnStopping || pSettle->isActive()) {
            fnWaiting = [this, text, volume] { Say(text, volume, {}); };
            return;
        }
        Stop();
        const auto start = [this, text, volume] {
            pEngine->setVolume(std::clamp(volume, 0.0, 1.0));
            blnMaking = true;
            pStartWait->start();
            pEngine->say(text);
        };
        // The new text starts once the engine has stopped.
        if (blnStopping) fnWaiting = start;
        else start();
    }

    void Stop() override {
        if (blnStopping) {
            fnWaiting = nullptr;
            return;
        }
        if (blnMaking || pSettle->isActive()) {
            fnWaiting = [this] { Stop(); };
            return;
        }
        if (pEngine->state() == QTextToSpeech::Speaking) {
            blnStopping = true;
            pStartWait->start();
            pEngine->stop();
        }
    }

private:
    // The text being made has started or failed, or the engine has stopped: what waited for it is
    // carried out now.
    void Made() {
        blnMaking = false;
        blnStopping = false;
        pStartWait->stop();
        pSettle->stop();
        if (auto waiting = std::exchange(fnWaiting, nullptr)) waiting();
    }

    std::unique_ptr<QTextToSpeech> pEngine;
    bool blnStopping = false; // told to stop, its Ready not yet come
    bool blnMaking = false;   // a text was given to the engine and has not started or failed yet
    std::function<void()> fnWaiting; // the latest cut or text that came meanwhile
    QTimer* pStartWait = nullptr;
    QTimer* pSettle = nullptr;
};

} // namespace

SpeechEngine MakeDesktopVoice() {
    auto engine = std::make_unique<QTextToSpeech>(QStringLiteral("speechd"));
    if (engine->state() == QTextToSpeech::Error) return nullptr;
    return std::make_unique<DesktopVoice>(std::move(engine));
}
