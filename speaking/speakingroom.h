#pragma once

#include "model/score.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>

class QAction;
class RoomHost;
class ScreenReaderWatch;
class SpeechService;

// Says aloud what a child who cannot read yet would miss: the verdict and score at game over (and
// who won, with several players), the help pop-up's first sentence (an own set's description
// whole), the name of a choice the player picks or points at, what to do at the first start and
// after New Game, and whose turn begins. Options > Say Texts Aloud turns it off; with sound off
// nothing is said; Help > Say Again says the last text again. While a screen reader runs, the game
// leaves to it what it reads already, so that the two voices never talk over each other;
// accessibility switched on without a screen reader silences nothing.
class SpeakingRoom : public QObject {
    Q_OBJECT
public:
    // The menu number of Options > Say Texts Aloud.
    static constexpr int16_t MenuNumber = 35;

    SpeakingRoom(RoomHost* arena, SpeechService& speech);

    bool SayingAloud() const;
    QAction* SayItem() const { return sayItem; }
    QAction* SayAgainItem() const { return sayAgainItem; }
    // What the voice is told at the first start and after New Game.
    static QString Instruction();
    // How long the pointer rests on an icon before its name is said.
    static constexpr int HoverMilliseconds = 600;
    // How the room learns that a screen reader runs: what the desktop says on its session bus
    // (ScreenReaderWatch), unless told.
    void SetScreenReaderRunning(std::function<bool()> running) { screenReaderRunning = std::move(running); }
    bool ScreenReaderRunning() const;

    // What the game says for a verdict, with this game's score when it was scored.
    static QString VerdictText(const Judgement& result);
    // The first sentence of a help text, on one line.
    static QString FirstSentence(const QString& help);
    // The name of the choice a menu code shows; empty for the speed and unknown codes.
    QString ChoiceName(int16_t code) const;

public slots:
    // Says text, cutting off what is being said, when Say Texts Aloud is checked and sound is on:
    // for other parts of the program (whose turn it is, an own set's word card).
    void Say(const QString& text);
    // Says whose turn it is, unless a screen reader runs: it reads the turn label already. A turn
    // that begins a game is said after the board's own texts.
    void SayTurn(const QString& text);
    // Says who won, after the verdict.
    void SayWinners(const QString& text);
    // Help > Say Again: the last text said, again.
    void SayAgain();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The room's own texts, which a running screen reader reads already.
    void SayUnlessReadAlready(const QString& text);
    void ChoiceShown(int16_t code);
    void HelpShown();
    void HelpGone();
    void NewBoard();
    // The name of a choice's icon, said when it is pointed at or reached by the keyboard.
    QString IconName(const QObject* icon) const;
    void SayIconName(const QObject* icon);
    // An own set's word card turned face up is said, for a player who cannot read it yet.
    void CardTurned(int32_t index);
    void SayAtEndOfAction();

    RoomHost* arena;
    SpeechService& rSpeech;
    QAction* sayItem = nullptr;
    std::function<bool()> screenReaderRunning;
    ScreenReaderWatch* screenReader = nullptr;
    bool keyStored = false; // the settings file had the key at start
    QAction* sayAgainItem = nullptr;
    // What the player's current action has shown, said together once the action is over, in this
    // order: a choice's name and a notice it opened (never a choice the game showed in its wake),
    // the verdict, who won, what to do, whose turn begins.
    QString choiceText;
    QString helpText;
    QString verdictText;
    QString winnersText;
    QString turnText;
    bool queued = false;
    bool choiceInAction = false; // a choice dealt the board, rather than New Game or Play Again
    bool dealtInAction = false;
    bool started = false;        // the first frame is drawn: texts of the start wait for it
    // The help text being said, which stops with its pop-up.
    bool helpBeingSaid = false;
    QString lastSaid;
    QTimer* hoverTimer = nullptr;
    QPointer<QObject> hovered;
    QPointer<QObject> tabbedTo;
};
