#pragma once

#include "model/board.h"

#include <QAccessible>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>

class KeyboardPlay;
class RoomHost;
class QWidget;

// What a screen reader learns of the window: each control's role, name, description and checked
// state, the outcome of a judgement said first in the focused tile's name, the changes sent as they
// happen, and the reader's actions held through the judging pause and done in the order they came.
// It follows the game through the window's signals and read-only views only.
class ScreenReaderView : public QObject {
    Q_OBJECT
public:
    // The outcome of a judgement is said by the board's focused tile, as keyboard play keeps it.
    ScreenReaderView(RoomHost* arena, const KeyboardPlay& keys);
    ~ScreenReaderView() override;

    // The view attached to the window a control belongs to, if any.
    static ScreenReaderView* Of(const QWidget* control);

    struct Facts {
        QAccessible::Role Role = QAccessible::Graphic;
        QString Name;
        QString Description;
        bool Checkable = false;
        bool Checked = false;
        bool Pressable = false;
    };
    Facts FactsOf(const QWidget* control) const;
    // The name of a tile as a screen reader says it: "Tile 3 of 12, face down".
    QString TileSpokenName(int32_t index) const;

    // A reader's action on a control, or its new value for the speed bar: answered at once, carried
    // out just after, in the order they came.
    void Press(QWidget* control);
    void SetSpeed(int ms);

private:
    QString TileFaceName(int32_t index) const;
    int32_t TileIndexOf(const QObject* o) const;
    QList<QWidget*> Controls() const;
    void ForgetOutcome();
    void TellOutcome(JudgeOutcome outcome, int32_t first, int32_t second);
    void SpeakChanges();
    void QueueSpeakChanges();
    void QueuePressPending();
    void PressPending();

    RoomHost* arena;
    const KeyboardPlay& keys;
    QMetaObject::Connection focusWatch;
    QList<QWidget*> icons;         // the choice panel's, in the order Tab reaches them
    QString outcomeText;           // said before the name of the tile that was focused at the judgement
    int32_t outcomeTile = -1;
    int32_t previewShown = -1;     // the tile whose face the preview sweep shows, 0-based
    bool speechQueued = false;
    struct Spoken {
        QString Name;
        QString Description;
        bool Checked = false;
    };
    QHash<const QObject*, Spoken> spoken;
    struct PendingPress {
        QPointer<QWidget> Control;
        int Speed = 0;           // for the speed bar: its new value in ms
    };
    QList<PendingPress> pendingPresses;
    bool pausing = false;
    bool pressing = false;
    bool pressQueued = false;
};
