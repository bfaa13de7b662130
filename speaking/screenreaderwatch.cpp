#include "speaking/screenreaderwatch.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace {

const QString Service = QStringLiteral("org.a11y.Bus");
const QString Path = QStringLiteral("/org/a11y/bus");
const QString Properties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString Status = QStringLiteral("org.a11y.Status");
const QString ScreenReader = QStringLiteral("ScreenReaderEnabled");

} // namespace

ScreenReaderWatch::ScreenReaderWatch(QObject* parent, QDBusConnection connection) : QObject(parent), bus(std::move(connection)) {
    if (!bus.isConnected()) return;
    bus.connect(Service, Path, Properties, QStringLiteral("PropertiesChanged"), this,
                SLOT(PropertiesChanged(QString, QVariantMap, QStringList)));
    Ask();
}

void ScreenReaderWatch::Ask() {
    QDBusMessage get = QDBusMessage::createMethodCall(Service, Path, Properties, QStringLiteral("Get"));
    get << Status << ScreenReader;
    auto* answer = new QDBusPendingCallWatcher(bus.asyncCall(get), this);
    connect(answer, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        const QDBusPendingReply<QDBusVariant> reply = *call;
        // A desktop without the accessibility bus has no screen reader that follows it.
        if (!reply.isError()) running = reply.value().variant().toBool();
        call->deleteLater();
    });
}

void ScreenReaderWatch::PropertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated) {
    if (interface != Status) return;
    if (const auto found = changed.find(ScreenReader); found != changed.end()) running = found->toBool();
    else if (invalidated.contains(ScreenReader)) Ask();
}
