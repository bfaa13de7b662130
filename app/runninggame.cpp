#include "app/runninggame.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QUrl>

Q_LOGGING_CATEGORY(lcRunning, "twindle.desktop")

namespace {

// At most this many files are taken from one request, each a local .twindle file.
constexpr qsizetype MostFiles = 16;
constexpr int HandOverWaitMs = 3000;

bool IsSetFile(const QString& path) {
    return path.endsWith(QLatin1String(".twindle"), Qt::CaseInsensitive) && QFileInfo(path).isFile();
}

} // namespace

QStringList SetFilesAmong(const QStringList& arguments) {
    QStringList files;
    for (const QString& argument : arguments)
        if (IsSetFile(argument)) files << QFileInfo(argument).absoluteFilePath();
    return files;
}

bool HandFilesToRunningGame(const QStringList& files) {
    if (files.isEmpty()) return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()) return false;
    const QDBusReply<bool> owned = bus.interface()->isServiceRegistered(QString::fromLatin1(RunningGame::ServiceName));
    if (!owned.isValid() || !owned.value()) return false;
    QStringList uris;
    for (const QString& file : files) uris << QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded);
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(RunningGame::ServiceName),
                                                       QString::fromLatin1(RunningGame::ObjectPath),
                                                       QStringLiteral("org.freedesktop.Application"), QStringLiteral("Open"));
    call << uris << QVariantMap{};
    const QDBusMessage reply = bus.call(call, QDBus::Block, HandOverWaitMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        qCWarning(lcRunning).noquote() << "the running game did not take" << files.join(QStringLiteral(", ")) << ":"
                                       << reply.errorMessage() << "- opening another window";
        return false;
    }
    return true;
}

RunningGame::RunningGame(std::function<void(const QStringList&)> open, std::function<void()> raise, QObject* parent)
    : QObject(parent), open(std::move(open)), raise(std::move(raise)) {}

bool RunningGame::Register() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    if (!bus.registerObject(QString::fromLatin1(ObjectPath), this, QDBusConnection::ExportAllSlots)) return false;
    // Another game window of this session keeps the name it has; this one opens only its own files.
    if (!bus.registerService(QString::fromLatin1(ServiceName))) {
        bus.unregisterObject(QString::fromLatin1(ObjectPath));
        return false;
    }
    return true;
}

void RunningGame::Activate(const QVariantMap&) { raise(); }

void RunningGame::Open(const QStringList& uris, const QVariantMap&) {
    QStringList files;
    for (const QString& uri : uris.mid(0, MostFiles)) {
        const QUrl url(uri);
        const QString path = url.isLocalFile() ? url.toLocalFile() : QString();
        if (IsSetFile(path)) files << path;
        else qCInfo(lcRunning).noquote() << "the desktop asked to open" << uri.left(200) << ", which is no set file here";
    }
    raise();
    if (!files.isEmpty()) open(files);
}

void RunningGame::ActivateAction(const QString&, const QVariantList&, const QVariantMap&) { raise(); }
