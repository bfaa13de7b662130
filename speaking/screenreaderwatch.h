#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

// Whether a screen reader runs, as the desktop says on its session bus: the accessibility bus's
// org.a11y.Status ScreenReaderEnabled, asked once without waiting and followed as it changes.
// Accessibility switched on without a screen reader (IsEnabled, or Qt's accessibility forced on)
// is no screen reader. Without a session bus, none runs.
class ScreenReaderWatch : public QObject {
    Q_OBJECT
public:
    explicit ScreenReaderWatch(QObject* parent, QDBusConnection bus = QDBusConnection::sessionBus());
    bool Running() const { return running; }

private slots:
    void PropertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);

private:
    void Ask();

    QDBusConnection bus;
    bool running = false;
};
