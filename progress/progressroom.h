#pragma once

#include "model/players.h"
#include "model/turns.h"
#include "services/progressrecord.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class RoomHost;
class QDialog;
class QAction;
class ProgressView;
class QTimer;
class RecordSender;
class QWidget;
struct Judgement;

// How one player did in a finished game, as the record keeps it: one row per player.
struct PlayerOutcome {
    QString Name;
    int Pairs = 0;                           // pairs this player cleared
    std::optional<int> TilesTurned;          // the tiles this player turned; the whole game's when not known
    std::optional<int> ComputerStrength;     // 1 weak to 3 strong, where the computer played in the game
};

// The record of games attached to the window: each finished game is handed to the record as it
// ends (the writing is the record's own thread's), and Game > Progress... opens the Progress window.
// The record is opened on its own thread a moment after the window has drawn its first frame, so
// that start-up does not wait for the file; games that end before it is open wait in its queue.
class ProgressRoom : public QObject {
    Q_OBJECT
public:
    // The record's file for the window: beside Twindle.ini for a copy that keeps it in its own
    // folder, in the player's data folder otherwise.
    explicit ProgressRoom(RoomHost* arena);
    ProgressRoom(RoomHost* arena, QString recordPath);
    ~ProgressRoom() override;

    // Who played the game that has just ended; by default one player, "Player", with every pair.
    void SetPlayersSource(std::function<std::vector<PlayerOutcome>()> source);
    // The players of a table at the end of its game: each with their own pairs and tiles turned, and
    // every one with the computer's strength when it played. The one seat never named is none, so
    // that a child alone is "Player" as before there were players.
    static std::vector<PlayerOutcome> OutcomesOf(const Players& table, const Turns& turns);
    // The own set's name for the game that has just ended, or empty for a built-in set; by default
    // the name of the own set the window deals.
    void SetSetNameSource(std::function<QString()> source);
    QString OwnSetName() const;

    // When a game ends: the system's clock by default.
    void SetClock(std::function<QDateTime()> clock);

    // The rows of the game that has just ended, one per player.
    std::vector<GameRecord> RowsOf(const Judgement& result) const;

    // The record once it is open (nullptr before); WaitUntilOpen waits for the record's thread to
    // open it (the tests; the window's thread itself never waits on the record).
    ProgressRecord* Record() const;
    ProgressRecord& WaitUntilOpen();
    const QString& RecordPath() const { return path; }

    // Game > Progress...: the Progress window, made on first use and raised after.
    void OpenProgress();
    QDialog* Window() const;
    // Makes the Progress window over the record; by default the window's module, loaded on first use.
    using WindowMaker = std::function<ProgressView*(ProgressRecord& record, QWidget* parent)>;
    void SetWindowMaker(WindowMaker maker);
    // Where the window's module is looked for, in order: beside the program, where an install puts
    // it, and where the build made it; TWINDLE_PROGRESS_MODULE, when set, names the only file tried.
    static QStringList WindowModuleCandidates(const QString& programFolder);
    QAction* ProgressItem() const { return item; }
    // Where the Progress window stood when it was last closed, after the player moved or resized
    // it (or as the settings file kept it); none while it has always opened at its first size.
    std::optional<QRect> WindowPlace() const { return place; }
    // The window's place as the settings file writes it, "x,y,width,height"; none when unreadable.
    static QString PlaceText(const QRect& r);
    static std::optional<QRect> PlaceOf(const QString& text);

    // How long after the board's first frame the record is opened; a game that ends sooner opens it.
    static constexpr std::chrono::milliseconds OpenAfterFirstFrame{250};

    // The key the record files a built-in image set under, by its code; empty for none.
    static QString BuiltInSetName(int16_t image);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void BeginOpening();
    void GameEnded(const Judgement& result);
    void CloseRecord();
    // The school's sender, on a machine whose settings name a school's server: started with the
    // record, stopped with it without waiting for the server.
    void StartSender();
    void StopSender();
    // Sets the new window on the screen the game is on: at its last place and size where the player
    // left it, else centred over the game, in both cases made small enough to stand wholly on the
    // screen's free area.
    void PlaceWindow(QDialog* dialog);
    void ReadPlace();
    void KeepPlace();

    RoomHost* arena;
    QString path;
    std::unique_ptr<ProgressRecord> record;   // made when it starts opening
    std::unique_ptr<RecordSender> sender;     // with the record, where a school's server is named
    bool closed = false;                      // the window has closed: no more games are recorded
    std::function<std::vector<PlayerOutcome>()> players;
    std::function<QString()> setName;
    std::function<QDateTime()> now;
    QPointer<QDialog> window;
    ProgressView* view = nullptr;  // the same window, while there is one
    WindowMaker makeWindow;
    QAction* item = nullptr;
    QTimer* opening = nullptr;  // a moment after the first frame
    std::optional<QRect> place;      // the window's place to open at next, where the player chose one
    std::optional<QString> placeRead; // the key as the settings file held it at start
    QRect placed;                    // where the open window was set
};
