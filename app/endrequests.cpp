#include "app/endrequests.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr std::array<int, 3> Caught = {SIGTERM, SIGHUP, SIGINT};

// The handler may only do what is safe inside a signal: it writes the signal's number into a
// socket, whose other end the window's event loop watches.
volatile std::sig_atomic_t requestWriter = -1;
int requestReader = -1;
std::array<struct sigaction, Caught.size()> previous{};

extern "C" void OnEndSignal(int number) {
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    if (requestWriter >= 0) {
        [[maybe_unused]] const ssize_t written = ::write(requestWriter, &byte, 1);
    }
    errno = saved;
}

} // namespace

EndRequests::EndRequests(QObject* parent) : QObject(parent) {
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, fds) != 0) return;
    requestWriter = fds[0];
    requestReader = fds[1];
    notifier = new QSocketNotifier(requestReader, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &EndRequests::Drain);

    struct sigaction action {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND: the next signal of the same kind takes its default action and ends the process.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (size_t i = 0; i < Caught.size(); ++i) {
        sigaction(Caught[i], nullptr, &previous[i]);
        // A signal ignored from the start stays ignored: `nohup twindle` keeps the game through
        // the terminal's hangup, and a shell leaves Ctrl+C to the job in front.
        if (previous[i].sa_handler == SIG_IGN) continue;
        sigaction(Caught[i], &action, nullptr);
    }
}

EndRequests::~EndRequests() {
    if (!notifier) return;
    for (size_t i = 0; i < Caught.size(); ++i) sigaction(Caught[i], &previous[i], nullptr);
    delete notifier;
    ::close(requestWriter);
    ::close(requestReader);
    requestWriter = requestReader = -1;
}

void EndRequests::Drain() {
    unsigned char byte = 0;
    while (::read(requestReader, &byte, 1) == 1) emit Requested(byte);
}
