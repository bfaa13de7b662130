#include "access/screenreaderview.h"

#include "access/keyboardplay.h"
#include "arena/controls/imagecontrol.h"
#include "arena/controls/labelcontrol.h"
#include "arena/controls/picturebox.h"
#include "arena/controls/speedbar.h"
#include "arena/roomhost.h"
#include "assets/picturenames.h"
#include "model/choices.h"

#include <QApplication>
#include <QTimer>

#include <algorithm>

namespace {

// The icons of the choice panel in the order Tab reaches them, with the choice each stands for
// (the catalogue names it); the preview icon chooses nothing.
struct IconRow {
    const char* Array;
    int16_t Index;
    const ChoiceRow* Choice;
};
const IconRow IconRows[] = {
    {"imgImage", 0, &ChoiceOf(ImageSet::Alphabet)},    {"imgImage", 1, &ChoiceOf(ImageSet::Math)},
    {"imgImage", 2, &ChoiceOf(ImageSet::Patterns)},    {"imgImage", 3, &ChoiceOf(ImageSet::Pictures)},
    {"imgImage", 4, &ChoiceOf(ImageSet::Sounds)},      {"imgLevel", 0, &ChoiceOf(GameLevel::One)},
    {"imgLevel", 1, &ChoiceOf(GameLevel::Two)},        {"imgSound", 0, &SoundChoice(true)},
    {"imgSound", 1, &SoundChoice(false)},              {"imgStrategy", 0, &ChoiceOf(MatchStrategy::Direct)},
    {"imgStrategy", 1, &ChoiceOf(MatchStrategy::Type)}, {"imgPreview", 7, nullptr},
};

} // namespace

ScreenReaderView::ScreenReaderView(RoomHost* a, const KeyboardPlay& k) : QObject(a), arena(a), keys(k) {
    setObjectName(QStringLiteral("ScreenReaderView"));
    for (ImageControl* icon : arena->ChoiceIcons()) icons << icon;
    Q_ASSERT(icons.size() == qsizetype(std::size(IconRows)));
    connect(arena, &RoomHost::Settling, this, &ScreenReaderView::ForgetOutcome);
    connect(arena, &RoomHost::Dealt, this, [this] {
        previewShown = -1;
        QueueSpeakChanges();
        SpeakChanges();
    });
    // A face turned up is heard at once, before the pause; the rest of a judgement is heard when
    // the judgement is complete, so that the focused tile's name changes once, outcome and all.
    connect(arena, &RoomHost::Turned, this, [this](int32_t index) {
        if (index == previewShown) previewShown = -1; // its face is up now, not the preview's
        SpeakChanges();
    });
    connect(arena, &RoomHost::Judged, this, &ScreenReaderView::TellOutcome);
    connect(arena, &RoomHost::ChoiceChanged, this, [this](int16_t code) {
        if (code != 0) SpeakChanges();
    });
    connect(arena, &RoomHost::PreviewShown, this, [this](int32_t index) {
        previewShown = index;
        QueueSpeakChanges();
    });
    // A reader's action that arrives while the pause runs waits for the judgement's end, as a click does.
    connect(arena, &RoomHost::PauseBegan, this, [this] { pausing = true; });
    connect(arena, &RoomHost::PauseEnded, this, [this] {
        pausing = false;
        if (!pendingPresses.isEmpty()) QueuePressPending();
    });
    // The outcome stays in the focused tile's name until the focus moves. Heard through the window,
    // which stops hearing the application before its controls are taken apart.
    focusWatch = connect(qApp, &QApplication::focusChanged, arena, [this](QWidget*, QWidget* now) {
        if (now && now->window() != arena) return;
        if (outcomeTile >= 0 && TileIndexOf(now) != outcomeTile) {
            outcomeText.clear();
            outcomeTile = -1;
            SpeakChanges();
        }
    });
    SpeakChanges();
}

ScreenReaderView::~ScreenReaderView() { disconnect(focusWatch); }

ScreenReaderView* ScreenReaderView::Of(const QWidget* control) {
    const auto* window = qobject_cast<const RoomHost*>(control ? control->window() : nullptr);
    return window ? window->RoomOf<ScreenReaderView>() : nullptr;
}

int32_t ScreenReaderView::TileIndexOf(const QObject* o) const {
    const auto* c = qobject_cast<const ImageControl*>(o);
    if (!c || c->Index() < 0 || arena->TileImage(c->Index()) != c) return -1;
    return c->Index();
}

// A Sounds tile shows the same face as every other: it is named by what is seen, never by what it plays.
QString ScreenReaderView::TileFaceName(int32_t index) const {
    const Tile* dealt = arena->GameInPlay().Tiles.Item(index + 1);
    if (const OwnDeck* own = arena->OwnDeckInUse()) return dealt ? own->SpokenName(*dealt) : QString();
    if (arena->GameInPlay().Image == ImageSet::Sounds) return QStringLiteral("sound tile");
    return dealt ? PictureSpokenName(dealt->PictureName) : QString();
}

QString ScreenReaderView::TileSpokenName(int32_t index) const {
    const Board& board = arena->ThisBoard();
    const QString place = QStringLiteral("Tile %1 of %2, ").arg(index + 1).arg(board.TileCount());
    QString state;
    switch (board.State(index)) {
    case TileState::FaceDown:
        // While the preview sweep shows its face, the tile is named by it, as a sighted player sees it.
        state = index == previewShown ? TileFaceName(index) : QStringLiteral("face down");
        break;
    case TileState::FaceUp: state = TileFaceName(index); break;
    case TileState::Cleared: state = QStringLiteral("cleared"); break;
    }
    if (index == outcomeTile && !outcomeText.isEmpty()) return outcomeText + QLatin1Char(' ') + place + state;
    return place + state;
}

ScreenReaderView::Facts ScreenReaderView::FactsOf(const QWidget* control) const {
    Facts facts;
    const int32_t tile = TileIndexOf(control);
    if (tile >= 0) {
        facts.Role = QAccessible::Button;
        facts.Name = TileSpokenName(tile);
        facts.Checkable = true;
        facts.Checked = arena->ThisBoard().State(tile) == TileState::FaceUp;
        facts.Pressable = true;
        return facts;
    }
    // The icons of the choice panel, each with the choice it stands for and whether it is the chosen one.
    const Game& game = arena->GameInPlay();
    for (qsizetype i = 0; i < icons.size(); ++i) {
        if (!control || icons[i] != control) continue;
        const IconRow& row = IconRows[i];
        facts.Name = row.Choice ? QString::fromLatin1(row.Choice->Accessible) : QStringLiteral("Preview tiles");
        facts.Pressable = true;
        const QLatin1String array(row.Array);
        bool chosen = false;
        if (array == QLatin1String("imgImage")) chosen = !arena->OwnDeckInUse() && game.Image == row.Choice->Value;
        else if (array == QLatin1String("imgLevel")) chosen = game.Level == row.Choice->Value;
        else if (array == QLatin1String("imgSound")) chosen = int16_t(game.Sound ? 1 : 0) == row.Choice->Value;
        else if (array == QLatin1String("imgStrategy")) chosen = game.Strategy == row.Choice->Value;
        const bool preview = !row.Choice;
        facts.Role = preview ? QAccessible::Button : QAccessible::RadioButton;
        facts.Checkable = !preview;
        facts.Checked = chosen;
        return facts;
    }
    if (control == arena->FunPears()) {
        facts.Role = QAccessible::Button;
        facts.Name = QStringLiteral("Play again");
        // The verdict and the scores of the game just ended, for the player who lands here.
        QStringList said{arena->ShownLabel(RoomHost::Shown::Verdict)->DrawnText()};
        for (const RoomHost::Shown score : {RoomHost::Shown::ScoreThis, RoomHost::Shown::ScoreHigh, RoomHost::Shown::ScoreLast})
            if (const LabelControl* l = arena->ShownLabel(score); l->isVisibleTo(arena->centralWidget())) said << l->DrawnText();
        facts.Description = said.join(QStringLiteral(". "));
        facts.Pressable = arena->FunPears()->isEnabled();
        return facts;
    }
    if (const auto* label = qobject_cast<const LabelControl*>(control)) {
        // The veil is a stroke of the background's own colour, with nothing to read.
        facts.Role = QAccessible::StaticText;
        if (control->objectName() != QLatin1String("lblVeil")) facts.Name = label->DrawnText();
    }
    return facts;
}

// A reader's action is a click, after the focus has moved to the control. The reader gets its
// answer at once; the action is done just after, in the order the actions came, each after the
// one before has been judged, and never inside the judging pause.
void ScreenReaderView::Press(QWidget* control) {
    // A tile pressed while another hand plays (the computer's turn, its pause too) is not kept for
    // the next turn: it is dropped, as a click is.
    if (arena->PlayersInputHeld() && TileIndexOf(control) >= 0) return;
    pendingPresses.push_back({control, 0});
    QueuePressPending();
}

void ScreenReaderView::SetSpeed(int ms) {
    pendingPresses.push_back({arena->SpeedControl(), ms});
    QueuePressPending();
}

void ScreenReaderView::QueuePressPending() {
    if (pressQueued) return;
    pressQueued = true;
    QMetaObject::invokeMethod(this, [this] {
        pressQueued = false;
        PressPending();
    }, Qt::QueuedConnection);
}

void ScreenReaderView::PressPending() {
    if (pressing || pausing) return;
    pressing = true;
    while (!pendingPresses.isEmpty() && !pausing && !arena->Closed()) {
        const PendingPress next = pendingPresses.takeFirst();
        if (!next.Control) continue;
        if (SpeedBar* bar = arena->SpeedControl(); next.Control == bar) {
            const int lo = std::min<int>(bar->Min(), bar->Max()), hi = std::max<int>(bar->Min(), bar->Max());
            bar->SetValue(static_cast<int16_t>(std::clamp(next.Speed, lo, hi)));
        } else {
            arena->ActOn(next.Control);
        }
    }
    pressing = false;
}

// Before the focus moves for a deal or a judgement, the last outcome is forgotten without a word:
// the focused tile's name then changes once, when the board has settled.
void ScreenReaderView::ForgetOutcome() {
    outcomeText.clear();
    outcomeTile = -1;
}

// After a pair is judged the focused tile says how it went, until the focus moves.
void ScreenReaderView::TellOutcome(JudgeOutcome outcome, int32_t first, int32_t second) {
    QueueSpeakChanges(); // the judged tiles' faces changed
    if (outcome != JudgeOutcome::GameOver) {
        // ", then" between the two faces, so that a listener hears where one face's name ends
        // even when it holds an "and" of its own ("Q and q", "a ball and a bat").
        outcomeText = QStringLiteral("%1: %2, then %3.")
                         .arg(outcome != JudgeOutcome::Mismatch ? QStringLiteral("Match") : QStringLiteral("No match"),
                              TileFaceName(first), TileFaceName(second));
        outcomeTile = keys.FocusedTile();
    }
    SpeakChanges();
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    if (QAccessible::isActive() && !outcomeText.isEmpty()) {
        QAccessibleAnnouncementEvent event(arena->TileImage(outcomeTile), outcomeText);
        QAccessible::updateAccessibility(&event);
    }
#endif
}

void ScreenReaderView::QueueSpeakChanges() {
    if (speechQueued || !QAccessible::isActive()) return;
    speechQueued = true;
    QTimer::singleShot(0, this, [this] { SpeakChanges(); });
}

// Every control a reader hears of: the choice panel's icons, the tiles, the dancing picture.
QList<QWidget*> ScreenReaderView::Controls() const {
    QList<QWidget*> controls = icons;
    arena->TileControls().ForEach([&controls](int16_t, ImageControl* t) { controls << t; });
    controls << arena->FunPears();
    return controls;
}

// Sends the name, description and checked-state changes of every control since the last call.
// Without a screen reader nothing is asked or sent.
void ScreenReaderView::SpeakChanges() {
    speechQueued = false;
    if (!QAccessible::isActive()) return;
    for (QWidget* w : Controls()) {
        if (!w) continue;
        const Facts facts = FactsOf(w);
        if (!spoken.contains(w))
            connect(w, &QObject::destroyed, this, [this](QObject* gone) { spoken.remove(gone); });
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
