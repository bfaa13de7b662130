#pragma once

#include "game.h"

#include <QMainWindow>

class SoundService;

// The platform seams of the main window, wired in one place by the program's main().
struct ArenaSeams {
    std::function<int32_t()> TimeOfDay;      // seconds since midnight
    std::function<void(int)> Pause;          // suspend the window thread for that many ms
    SoundService* Sound = nullptr;
    QString SettingsPath;
};

// The main window and the whole game screen.
class frmArena : public QMainWindow {
    Q_OBJECT
public:
    explicit frmArena(ArenaSeams seams, QWidget* parent = nullptr);
    ~frmArena() override;

    Game ThisGame;

private:
    ArenaSeams seams;
};
