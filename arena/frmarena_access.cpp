// What a screen reader hears of the window: each tile by the board's state of it and the face it
// shows, and the outcome of each judgement.
#include "arena/frmarena.h"

#include "assets/picturenames.h"

#include <QTimer>

#include <algorithm>

// A Sounds tile shows the same face as every other: it is named by what is seen, never by what it plays.
QString frmArena::TileFaceName(int32_t index) const {
    if (ThisGame.Image == ImageSet::Sounds) return QStringLiteral("sound tile");
    const Tile* dealt = ThisGame.Tiles.Item(index + 1);
    return dealt ? PictureSpokenName(dealt->PictureName) : QString();
}

QString frmArena::TileSpokenName(int32_t index) const {
    const QString place = QStringLiteral("Tile %1 of %2, ").arg(index + 1).arg(board.TileCount());
    QString state;
    switch (board.State(index)) {
    case TileState::FaceDown:
        // While the preview sweep shows its face, the tile is named by it, as a sighted player sees it.
        state = index == lngPreviewShown ? TileFaceName(index) : QStringLiteral("face down");
        break;
    case TileState::FaceUp: state = TileFaceName(index); break;
    case TileState::Cleared: state = QStringLiteral("cleared"); break;
    }
    if (index == lngOutcomeTile && !strOutcome.isEmpty()) return strOutcome + QLatin1Char(' ') + place + state;
    return place + state;
}

frmArena::AccessFacts frmArena::AccessFactsOf(const QWidget* control) const {
    AccessFacts facts;
    const int32_t tile = TileIndexOf(control);
    if (tile >= 0) {
        facts.Role = QAccessible::Button;
        facts.Name = TileSpokenName(tile);
        facts.Checkable = true;
        facts.Checked = board.State(tile) == TileState::FaceUp;
        facts.Pressable = true;
        return facts;
    }
    // The icons of the choice panel, each with the choice it stands for and whether it is the chosen one.
    struct IconRow {
        ControlArray<ImageControl> frmArena::*Array;
        int16_t Index;
        const char* Name;
    };
    static const IconRow icons[] = {
        {&frmArena::imgImage, 0, "Alphabet"},       {&frmArena::imgImage, 1, "Math"},
        {&frmArena::imgImage, 2, "Patterns"},       {&frmArena::imgImage, 3, "Pictures"},
        {&frmArena::imgImage, 4, "Sounds"},         {&frmArena::imgLevel, 0, "Level One"},
        {&frmArena::imgLevel, 1, "Level Two"},      {&frmArena::imgSound, 0, "Sound on"},
        {&frmArena::imgSound, 1, "Sound off"},      {&frmArena::imgStrategy, 0, "Direct Match"},
        {&frmArena::imgStrategy, 1, "Type Match"},  {&frmArena::imgPreview, 7, "Preview tiles"},
    };
    for (const IconRow& row : icons) {
        if ((this->*row.Array)(row.Index) != control) continue;
        facts.Name = QString::fromLatin1(row.Name);
        facts.Pressable = true;
        bool chosen = false;
        if (row.Array == &frmArena::imgImage) chosen = ThisGame.Image == row.Index + 1;
        else if (row.Array == &frmArena::imgLevel) chosen = ThisGame.Level == row.Index + 1;
        else if (row.Array == &frmArena::imgSound) chosen = ThisGame.Sound == (row.Index == 0);
        else if (row.Array == &frmArena::imgStrategy) chosen = ThisGame.Strategy == row.Index + 1;
        const bool preview = row.Array == &frmArena::imgPreview;
        facts.Role = preview ? QAccessible::Button : QAccessible::RadioButton;
        facts.Checkable = !preview;
        facts.Checked = chosen;
        return facts;
    }
    if (control == picFunPears) {
        facts.Role = QAccessible::Button;
        facts.Name = QStringLiteral("Play again");
        // The verdict and the scores of the game just ended, for the player who lands here.
        QStringList said{lblWinner->DrawnText()};
        for (const LabelControl* score : {lblScoreThis, lblScoreHigh, lblScoreLast})
            if (score->isVisibleTo(client)) said << score->DrawnText();
        facts.Description = said.join(QStringLiteral(". "));
        facts.Pressable = picFunPears->isEnabled();
        return facts;
    }
    if (const auto* label = qobject_cast<const LabelControl*>(control)) {
        // The veil is a stroke of the background's own colour, with nothing to read.
        facts.Role = QAccessible::StaticText;
        if (control != lblVeil) facts.Name = label->DrawnText();
    }
    return facts;
}

// A screen reader's action is a click, after the focus has moved to the control. The reader gets
// its answer at once; the action is done just after, in the order the actions came, each after
// the one before has been judged, and never inside the judging pause.
void frmArena::AccessPress(QWidget* control) {
    pendingPresses.push_back({control, 0});
    QueuePressPending();
}

void frmArena::AccessSetSpeed(int ms) {
    pendingPresses.push_back({hsbSpeed, ms});
    QueuePressPending();
}

void frmArena::QueuePressPending() {
    if (blnPressQueued) return;
    blnPressQueued = true;
    QMetaObject::invokeMethod(this, [this] {
        blnPressQueued = false;
        PressPending();
    }, Qt::QueuedConnection);
}

void frmArena::PressPending() {
    if (blnPressing || blnPausing) return;
    blnPressing = true;
    while (!pendingPresses.isEmpty() && !blnPausing && !blnClosed) {
        const PendingPress next = pendingPresses.takeFirst();
        if (next.Control) PressNow(next);
    }
    blnPressing = false;
}

void frmArena::PressNow(const PendingPress& press) {
    QWidget* control = press.Control;
    if (control == hsbSpeed) {
        const int lo = std::min<int>(hsbSpeed->Min(), hsbSpeed->Max()), hi = std::max<int>(hsbSpeed->Min(), hsbSpeed->Max());
        hsbSpeed->SetValue(static_cast<int16_t>(std::clamp(press.Speed, lo, hi)));
        return;
    }
    const int32_t tile = TileIndexOf(control);
    if (tile >= 0) {
        FocusTile(tile);
        TurnTile(tile, Qt::NoModifier);
        return;
    }
    control->setFocus(Qt::OtherFocusReason);
    PressChoice(control);
}

// After a pair is judged the focused tile says how it went, until the focus moves.
void frmArena::PairJudged(bool matched, int32_t first, int32_t second) {
    strOutcome.clear();
    lngOutcomeTile = -1;
    if (ThisGame.Status == GameStatus::GameOver) {
        // The game is over: the dancing picture takes the board's place.
        FocusBoard();
    } else {
        // A scan goes on from the next face-down tile, which then tells the outcome.
        if (blnScanning) {
            const int32_t next = NextFaceDown(lngFocusTile);
            if (next >= 0) FocusTile(next);
            RestartScan();
        }
        // ", then" between the two faces, so that a listener hears where one face's name ends
        // even when it holds an "and" of its own ("Q and q", "a ball and a bat").
        strOutcome = QStringLiteral("%1: %2, then %3.")
                         .arg(matched ? QStringLiteral("Match") : QStringLiteral("No match"), TileFaceName(first),
                              TileFaceName(second));
        lngOutcomeTile = lngFocusTile;
    }
    SpeakChanges();
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    if (QAccessible::isActive() && !strOutcome.isEmpty()) {
        QAccessibleAnnouncementEvent event(TileImage(lngOutcomeTile), strOutcome);
        QAccessible::updateAccessibility(&event);
    }
#endif
}

// A face turned up is heard at once, before the pause; the rest of a judgement is heard when the
// judgement is complete, so that the focused tile's name changes once, outcome and all.
void frmArena::TileTurned(int16_t, const QString& tag) {
    if (tag == QStringLiteral("2"))
        SpeakChanges();
    else
        QueueSpeakChanges();
}

void frmArena::QueueSpeakChanges() {
    if (blnSpeechQueued || !QAccessible::isActive()) return;
    blnSpeechQueued = true;
    QTimer::singleShot(0, this, [this] { SpeakChanges(); });
}

// Sends the name, description and checked-state changes of every control since the last call.
// Without a screen reader nothing is asked or sent.
void frmArena::SpeakChanges() {
    blnSpeechQueued = false;
    if (!QAccessible::isActive()) return;
    QList<QWidget*> controls = TabStops();
    controls.removeAll(BoardStop());
    imgTile.ForEach([&controls](int16_t, ImageControl* t) { controls << t; });
    controls << picFunPears;
    for (QWidget* w : controls) {
        const AccessFacts facts = AccessFactsOf(w);
        Spoken& last = spoken[w];
        if (facts.Name != last.Name) {
            last.Name = facts.Name;
            QAccessibleEvent event(w, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&event);
        }
        if (facts.Description != last.Description) {
            last.Description = facts.Description;
            QAccessibleEvent event(w, QAccessible::DescriptionChanged);
            QAccessible::updateAccessibility(&event);
        }
        if (facts.Checked != last.Checked) {
            last.Checked = facts.Checked;
            QAccessible::State changed;
            changed.checked = true;
            QAccessibleStateChangeEvent event(w, changed);
            QAccessible::updateAccessibility(&event);
        }
    }
}
