#include "services/speech.h"

#include "services/logging.h"
#include "services/soundmodule.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTextBoundaryFinder>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

QStringList SpeechEngineOrder(bool desktopRunsSpeechDispatcher) {
    QStringList order;
    if (desktopRunsSpeechDispatcher) order << QStringLiteral("speechd");
    order << QStringLiteral("flite");
    return order;
}

namespace {

// How long a speech-dispatcher may take to take a connection before it counts as not running.
constexpr int AnswerWaitMs = 500;

// Whether a stream socket at address takes a connection within AnswerWaitMs.
bool Answers(const sockaddr* address, socklen_t length) {
    const int fd = ::socket(address->sa_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    bool answered = ::connect(fd, address, length) == 0;
    if (!answered && (errno == EINPROGRESS || errno == EAGAIN)) {
        pollfd waiting{fd, POLLOUT, 0};
        int error = 0;
        socklen_t size = sizeof error;
        answered = ::poll(&waiting, 1, AnswerWaitMs) == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
    }
    ::close(fd);
    return answered;
}

bool UnixSocketAnswers(const QString& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    if (name.isEmpty() || size_t(name.size()) >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    return Answers(reinterpret_cast<const sockaddr*>(&address), sizeof address);
}

bool InetSocketAnswers(const QString& host, const QString& port) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.toUtf8().constData(), port.toUtf8().constData(), &hints, &found) != 0) return false;
    bool answered = false;
    for (const addrinfo* a = found; a && !answered; a = a->ai_next) answered = Answers(a->ai_addr, a->ai_addrlen);
    ::freeaddrinfo(found);
    return answered;
}

} // namespace

bool DesktopRunsSpeechDispatcher() {
    // The address speech-dispatcher's clients use: SPEECHD_ADDRESS, else its socket in the
    // session's runtime folder. The socket file outlives a server that has ended, so only a
    // connection that is taken counts.
    const QString address = qEnvironmentVariable("SPEECHD_ADDRESS");
    const QStringList parts = address.split(QLatin1Char(':'));
    if (parts.front() == QStringLiteral("inet_socket"))
        return InetSocketAnswers(parts.value(1, QStringLiteral("127.0.0.1")), parts.value(2, QStringLiteral("6560")));
    if (!address.isEmpty() && parts.front() != QStringLiteral("unix_socket")) return false;
    if (parts.size() > 1 && !parts[1].isEmpty()) return UnixSocketAnswers(address.mid(int(qstrlen("unix_socket:"))));
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && UnixSocketAnswers(runtime + QStringLiteral("/speech-dispatcher/speechd.sock"));
}

QString SayableText(const QString& text) {
    // Only the beginning of a long text is looked at: no grapheme kept can reach beyond it.
    const QString head = text.left(MaxSaidCodePoints * 2 + 2);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, head);
    const bool cut = head.size() < text.size();
    qsizetype kept = 0, points = 0, bytes = 0;
    for (qsizetype end = graphemes.toNextBoundary(); end > 0; end = graphemes.toNextBoundary()) {
        const QStringView grapheme = QStringView(head).mid(kept, end - kept);
        points += grapheme.toUcs4().size();
        bytes += grapheme.toUtf8().size();
        // The last grapheme of a cut head may go on beyond it, past the bounds.
        if ((cut && end == head.size()) || points > MaxSaidCodePoints || bytes > MaxSaidBytes) break;
        kept = end;
    }
    // A first grapheme longer than the bounds is no letter of any language: its base is said.
    if (kept == 0 && !head.isEmpty()) return head.left(head.front().isHighSurrogate() && head.size() > 1 ? 2 : 1);
    return head.left(kept);
}

SpeechEngine MakeSpeechEngine() {
    const bool dispatcher = DesktopRunsSpeechDispatcher();
    for (const QString& name : SpeechEngineOrder(dispatcher))
        if (SpeechEngine voice = name == QStringLiteral("speechd") ? MakeDesktopVoice() : MakeOwnVoice()) {
            qCInfo(lcSpeech) << (name == QStringLiteral("speechd") ? "the game speaks through the desktop's speech-dispatcher"
                                                                   : "the game speaks with the game's own voice");
            return voice;
        }
    qCInfo(lcSpeech) << "no speech engine could be started, the game says nothing; speech-dispatcher answers:" << dispatcher
                     << "; the game's own voice is looked for in" << SpeechModuleCandidates(ProgramFolder());
    return nullptr;
}

namespace {

// How long the end of the service waits for its thread before leaving it to the end of the process.
constexpr std::chrono::milliseconds EndWait{300};

// The voice, made on the speech thread at its first use and used there only.
struct Speaker {
    SpeechEngineMaker makeEngine;
    SpeechEngine voice;
    bool tried = false;

    void Load() {
        if (tried) return;
        tried = true;
        voice = makeEngine();
    }
};

class ThreadedSpeech final : public SpeechService {
public:
    explicit ThreadedSpeech(SpeechEngineMaker make) { speaker->makeEngine = std::move(make); }
    ~ThreadedSpeech() override { End(); }

    void End() override {
        ended.store(true);
        ++*latestGeneration;
        if (!thread) return;
        QMetaObject::invokeMethod(context, [speaker = speaker] {
            if (speaker->voice) speaker->voice->Stop();
            speaker->voice.reset();
        });
        thread->quit();
        if (thread->wait(QDeadlineTimer(EndWait))) {
            delete context;
            delete thread;
        }
        // Otherwise the voice is stuck in the sound server or speech-dispatcher; the thread is
        // left to the end of the process rather than destroyed while it runs.
        thread = nullptr;
        context = nullptr;
    }

    void Say(const QString& whole) override {
        if (ended.load()) return;
        const QString text = SayableText(whole);
        if (!soundOn.load() || text.trimmed().isEmpty()) {
            Hush();
            return;
        }
        const quint64 generation = ++*latestGeneration;
        Post([text, generation, latest = latestGeneration, speaker = speaker, volume = playerVolume.load()] {
            // The voice is made at the first text; a text that a newer call has replaced before
            // the thread reached it, or while the voice made it, is not started.
            speaker->Load();
            const auto current = [generation, latest] { return generation == latest->load(); };
            if (current() && speaker->voice) speaker->voice->Say(text, volume, current);
        });
    }

    void Hush() override {
        const quint64 generation = ++*latestGeneration;
        if (thread)
            Post([generation, latest = latestGeneration, speaker = speaker] {
                if (generation == latest->load() && speaker->voice) speaker->voice->Stop();
            });
    }

    void SetSoundOn(bool on) override {
        soundOn.store(on);
        if (!on) Hush();
    }

    void SetVolume(double volume) override { playerVolume.store(std::clamp(volume, 0.0, 1.0)); }

    void Prepare() override {
        if (ended.load()) return;
        Post([speaker = speaker] { speaker->Load(); });
    }

private:
    // Runs job on the speech thread, which starts with the first job.
    template <typename Job> void Post(Job&& job) {
        if (!thread) {
            thread = new QThread;
            thread->setObjectName(QStringLiteral("Twindle speech"));
            context = new QObject;
            context->moveToThread(thread);
            thread->start();
        }
        QMetaObject::invokeMethod(context, std::forward<Job>(job), Qt::QueuedConnection);
    }

    std::shared_ptr<Speaker> speaker = std::make_shared<Speaker>();
    QThread* thread = nullptr;
    QObject* context = nullptr; // lives on the speech thread; jobs run in its event loop
    // The number of the latest Say or Hush; the thread skips what a later call has replaced.
    std::shared_ptr<std::atomic<quint64>> latestGeneration = std::make_shared<std::atomic<quint64>>(0);
    std::atomic<bool> soundOn{true};
    std::atomic<bool> ended{false};
    std::atomic<double> playerVolume{1.0}; // 0 to 1, as the player set it
};

} // namespace

std::unique_ptr<SpeechService> MakeSpeechService(SpeechEngineMaker make) {
    return std::make_unique<ThreadedSpeech>(std::move(make));
}
