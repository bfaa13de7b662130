// The desktop voice module: the only code that uses speech-dispatcher's client library, loaded by
// the speech thread at the game's first text when a speech-dispatcher answers.
#include "services/desktopvoice.h"

#include <QLoggingCategory>
#include <QObject>
#include <libspeechd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <utility>

Q_LOGGING_CATEGORY(lcSpeech, "twindle.speech", QtWarningMsg)

namespace {

// How long one request to speech-dispatcher may take before the server counts as gone.
constexpr int ReplyWaitMs = 2000;

// One request at a time on the speech thread, in the library's single mode: the library runs no
// reader thread of its own (which would hold a lock of the C library's streams for as long as it
// waits), never starts a server, and a server that goes away only makes a request fail. The
// connection is then let go, silently after one line, and made afresh at the next text once a
// server answers again: a restarted speech-dispatcher speaks the next text.
class DesktopVoice final : public SpeechVoice {
public:
    DesktopVoice(SPDConnection* opened, std::function<bool()> answers)
        : connection(opened), serverAnswers(std::move(answers)) {
        Bounded();
    }
    ~DesktopVoice() override {
        if (!connection) return;
        if (said) spd_cancel(connection);
        spd_close(connection);
    }

    void Say(const QString& text, double volume, const std::function<bool()>&) override {
        const QByteArray utf8 = text.toUtf8();
        // volume 0 to 1 is the client's -100 to 100; a connection found broken is made afresh
        // once, for a server that has been restarted meanwhile.
        const int level = int(std::lround((std::clamp(volume, 0.0, 1.0) - 0.5) * 200));
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (!Connect()) return;
            if ((!said || spd_cancel(connection) == 0) && spd_set_volume(connection, level) == 0 &&
                spd_say(connection, SPD_MESSAGE, utf8.constData()) >= 0) {
                said = true;
                return;
            }
            Lost();
        }
    }

    void Stop() override {
        if (!connection || !said) return;
        if (spd_cancel(connection) == 0) said = false;
        else Lost();
    }

private:
    bool Connect() {
        if (connection) return true;
        if (!serverAnswers || !serverAnswers()) return false;
        char* error = nullptr;
        connection = spd_open2("twindle", "main", nullptr, SPD_MODE_SINGLE, nullptr, 0, &error);
        std::free(error);
        if (!connection) return false;
        Bounded();
        if (std::exchange(lost, false)) qCInfo(lcSpeech) << "speech-dispatcher answers again; the game speaks through it";
        return true;
    }

    // A server that stops answering fails the request instead of holding the speech thread.
    void Bounded() {
        const timeval wait{ReplyWaitMs / 1000, (ReplyWaitMs % 1000) * 1000};
        setsockopt(connection->socket, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        setsockopt(connection->socket, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    }

    void Lost() {
        if (!std::exchange(lost, true))
            qCInfo(lcSpeech) << "speech-dispatcher stopped answering; the game says nothing until it answers again";
        spd_close(connection);
        connection = nullptr;
        said = false;
    }

    SPDConnection* connection;
    std::function<bool()> serverAnswers;
    bool said = false; // a text was given since the last cut
    bool lost = false; // the server went away and has not answered since
};

} // namespace

class SpeechDispatcherModule final : public QObject, public DesktopVoiceModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.twindle.DesktopVoice/1")
    Q_INTERFACES(DesktopVoiceModule)
public:
    SpeechVoice* MakeVoice(std::function<bool()> serverAnswers, QString& why) override {
        // Writing to the socket of a server that has gone raises SIGPIPE, which would end the
        // game: on the speech thread, where the voice lives, the write only fails.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        char* error = nullptr;
        SPDConnection* connection = spd_open2("twindle", "main", nullptr, SPD_MODE_SINGLE, nullptr, 0, &error);
        if (!connection) {
            why = QString::fromLocal8Bit(error ? error : "");
            std::free(error);
            return nullptr;
        }
        return new DesktopVoice(connection, std::move(serverAnswers));
    }
};

#include "desktopvoice_module.moc"
