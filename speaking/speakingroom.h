#pragma once

#include "model/score.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QAction;
class RoomHost;
class ScreenReaderWatch;
class SpeechService;

// Says aloud what a child who cannot read yet would miss: the verdict and score at game over, the
// help pop-up's first sentence, and the name of a choice the player picks. Options > Say Texts
// Aloud turns it off; with sound off nothing is said. While a screen reader runs, the game leaves
// to it what it reads already, so that the two voices never talk over each other; accessibility
// switched on without a screen reader silences nothing.
class SpeakingRoom : public QObject {
    Q_OBJECT
public:
    // The menu number of Options > Say Texts Aloud.
    static constexpr int16_t MenuNumber = 35;

    SpeakingRoom(RoomHost* arena, SpeechService& speech);

    bool SayingAloud() const;
    QAction* SayItem() const { return sayItem; }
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
    // Says whose turn it is, unless a screen reader runs: it reads the turn label already.
    void SayTurn(const QString& text);

private:
    // The room's own texts, which a running screen reader reads already.
    void SayUnlessReadAlready(const QString& text);
    void ChoiceShown(int16_t code);
    void HelpShown();
    // An own set's word card turned face up is said, for a player who cannot read it yet.
    void CardTurned(int32_t index);
    void SayAtEndOfAction();

    RoomHost* arena;
    SpeechService& rSpeech;
    QAction* sayItem = nullptr;
    std::function<bool()> screenReaderRunning;
    ScreenReaderWatch* screenReader = nullptr;
    bool keyStored = false; // the settings file had the key at start
    // What the player's current action has shown, said together once the action is over: a choice's
    // name and a notice it opened, never a choice the game showed in its wake.
    QString choiceText;
    QString helpText;
    bool queued = false;
};
