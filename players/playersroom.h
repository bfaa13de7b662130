#pragma once

#include "model/board.h"
#include "model/computerplayer.h"
#include "model/players.h"
#include "model/score.h"
#include "model/turns.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <vector>

class RoomHost;
#include "players/children.h"
#include "players/playersdialog.h"
#include "players/whoisplaying.h"
class PlayersStrip;
class QToolBar;

// Players taking turns at one screen: Options > Players…, the players' strip below the board
// (with two or more players), whose turn it is after each judgement, and the computer's turns,
// played through the window's handlers as clicks at the speed bar's pace.
class PlayersRoom : public QObject {
    Q_OBJECT
public:
    explicit PlayersRoom(RoomHost* arena);
    ~PlayersRoom() override;

    // The room attached to that window, if any.
    static PlayersRoom* Of(const RoomHost* arena);

    const Players& Table() const { return table; }
    const Turns& ThisTurns() const { return turns; }
    // The players' strip and the tool bar that holds it; none before two or more players first sit down.
    PlayersStrip* Strip() const { return strip; }
    QToolBar* StripBar() const { return barStrip; }
    bool StripShown() const;
    // The open Players dialog, if any.
    PlayersDialog* Dialog() const { return playersDialog.data(); }
    // The children who share this computer, and the open "Who is playing?" question, if any.
    const Children& ChildrenList() const { return children; }
    WhoIsPlayingDialog* WhoIsPlaying() const { return whoDialog.data(); }
    // Asks "Who is playing?" when two or more children are in the list: at start, after the
    // first frame.
    void AskWhoIsPlaying();
    // The child of that place in the list takes the table's first seat a person plays.
    void ChildPlays(int place);
    // Whether it is the computer's turn in a game in play.
    bool ComputersTurn() const;

    // A new table of players: its strip shown, and a new game dealt for it.
    void SetPlayers(const Players& players);
    // Options > Players…
    void mnuOptPlayers_Click();
    // Tells again whose turn it is, in a game of two or more players in play: for the voice, which
    // starts after the first frame, when the first game was dealt long before.
    void AnnounceTurn();

signals:
    // A turn changed hands, or a game begins: "Maya's turn", for the speech service.
    void TurnAnnounced(const QString& text);
    // A game of two or more players ended: "Maya wins!", "Tom and Ann share the win!".
    void WinnersAnnounced(const QString& text);

private:
    void MakeStrip();
    void Seat(const Players& players);
    void Dealt();
    void Judged(JudgeOutcome outcome, int32_t first, int32_t second);
    void Ended();
    void BeginTurn(bool announce);
    void ComputerStep();
    void StopComputer();
    std::vector<int> AllPairs() const;
    void KeepChildren(const Players& chosen);
    void FrameBoardForTurn();

    RoomHost* arena;
    Players table;
    Turns turns{1};
    std::unique_ptr<ComputerPlayer> computer;
    QTimer computerTimer;
    QToolBar* barStrip = nullptr;
    PlayersStrip* strip = nullptr;
    QPointer<PlayersDialog> playersDialog;
    QPointer<WhoIsPlayingDialog> whoDialog;
    Children children;
    bool childrenInFile = false; // the settings file held the list of children when the room was attached
    bool computerHand = false; // the computer's press and release are under way
    bool keysInFile = false; // the settings file held the players' keys when the room was attached
};
