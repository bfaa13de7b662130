#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

// One game per desktop session for the files the desktop opens: the running game owns the name
// org.twindle.Twindle on the session bus, answering the desktop's org.freedesktop.Application
// interface, and a set file opened from the file manager while it runs is handed to it, which
// imports it and raises its window, instead of starting a second window that imports another
// copy. A start without a set file, or without a session bus, opens its own window as before.

// The .twindle files among the program's arguments, as absolute paths.
QStringList SetFilesAmong(const QStringList& arguments);

// Hands the files to the game running in this session; true when it took them (this start then
// ends), false when none runs or it did not answer within a few seconds.
bool HandFilesToRunningGame(const QStringList& files);

class RunningGame : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    static constexpr const char* ServiceName = "org.twindle.Twindle";
    static constexpr const char* ObjectPath = "/org/twindle/Twindle";

    // `open` gets the local files handed over; `raise` brings the window to the front.
    RunningGame(std::function<void(const QStringList&)> open, std::function<void()> raise, QObject* parent);
    // Takes the name on the session bus, unless another game has it; false when not taken.
    bool Register();

public slots:
    void Activate(const QVariantMap& platformData);
    void Open(const QStringList& uris, const QVariantMap& platformData);
    void ActivateAction(const QString& action, const QVariantList& parameter, const QVariantMap& platformData);

private:
    std::function<void(const QStringList&)> open;
    std::function<void()> raise;
};
