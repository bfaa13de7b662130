/*
 * Builds the hooks through which frmArena reaches the platform; EndPause, DropPlayersInput and
 * Closed stay empty, which frmArena tests for.
 */
#include "desktopseams.h"

#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QTime>

ArenaSeams DesktopSeams(SoundService& sound, QString settingsPath) {
    ArenaSeams seams;
    seams.TimeOfDay = [] { return QTime::currentTime().msecsSinceStartOfDay() / 1000; };
    // Negative ms would wrap to a huge unsigned sleep.
    seams.Pause = [](int ms) { QThread::msleep(static_cast<unsigned long>(ms > 0 ? ms : 0)); };
    // Borrowed, not owned: the service must outlive the window.
    seams.Sound = &sound;
    seams.SettingsPath = std::move(settingsPath);
    seams.ScreenSize = [] {
        const QScreen* s = QGuiApplication::primaryScreen();
        return s ? s->size() : QSize();
    };
    return seams;
}
