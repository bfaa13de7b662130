#include "access/keyboardplay.h"

#include "arena/controls/focusring.h"
#include "arena/controls/imagecontrol.h"
#include "arena/controls/picturebox.h"
#include "arena/roomhost.h"
#include "model/rules.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QShortcut>
#include <QStyle>
#include <QWindow>

#include <algorithm>

KeyboardPlay::KeyboardPlay(RoomHost* a) : QObject(a), arena(a) {
    setObjectName(QStringLiteral("KeyboardPlay"));
    QWidget* client = arena->centralWidget();
    ringFocus = new FocusRing(client);
    for (ImageControl* icon : arena->ChoiceIcons()) icons << icon;

    // The board holds the focus: a click on the yellow ground or on an icon leaves it where it
    // was, and the icons are reached by Tab.
    client->setFocusPolicy(Qt::NoFocus);
    for (QWidget* icon : icons) icon->setFocusPolicy(Qt::TabFocus);
    arena->FunPears()->setFocusPolicy(Qt::TabFocus);

    // The focus is followed through the window, which stops hearing the application before its
    // controls are taken apart; the window's own notice also comes while it is not the active one.
    connect(qApp, &QApplication::focusChanged, arena, [this](QWidget*, QWidget* now) {
        if (now && now->window() != arena) return;
        FollowFocus(now);
    });
    if (QWindow* window = arena->windowHandle())
        connect(window, &QWindow::focusObjectChanged, arena, [this](QObject* now) { FollowFocus(now); });
    qApp->installEventFilter(this);

    // F10 opens the first menu, as on other desktops; Alt reaches the menu bar as Qt has it.
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), arena);
    connect(f10, &QShortcut::activated, this, [this] {
        QMenuBar* bar = arena->menuBar();
        if (!bar->actions().isEmpty()) bar->setActiveAction(bar->actions().first());
    });

    // The board takes the focus on its first tile at every deal, and at game over the dancing
    // picture takes it in the board's place.
    connect(arena, &RoomHost::Dealt, this, &KeyboardPlay::GameDealt);
    connect(arena, &RoomHost::Judged, this, [this] {
        if (arena->GameInPlay().Status == GameStatus::GameOver) FocusBoard();
    });
    // The speed bar never keeps the focus: a new speed leaves it on the board.
    connect(arena, &RoomHost::ChoiceChanged, this, [this](int16_t code) {
        if (code == 0) FocusBoard();
    });
    GameDealt(); // the window deals its first game before anything is attached
}

int32_t KeyboardPlay::TileIndexOf(const QObject* o) const {
    const auto* c = qobject_cast<const ImageControl*>(o);
    if (!c || c->Index() < 0 || arena->TileImage(c->Index()) != c) return -1;
    return c->Index();
}

int32_t KeyboardPlay::FocusedTile() const { return focusTile; }

void KeyboardPlay::FollowFocus(QObject* now) {
    const int32_t tile = TileIndexOf(now);
    if (tile >= 0) focusTile = tile;
    UpdateRing();
}

// The board is one stop: its focused tile while a game is played, the dancing picture at game over.
QWidget* KeyboardPlay::BoardStop() const {
    if (arena->GameInPlay().Status == GameStatus::GameOver) return arena->FunPears();
    ImageControl* tile = arena->TileImage(focusTile);
    return tile ? tile : arena->TileImage(0);
}

QList<QWidget*> KeyboardPlay::TabStops() const { return QList<QWidget*>{BoardStop()} + icons; }

void KeyboardPlay::FocusTile(int32_t index) {
    ImageControl* tile = arena->TileImage(index);
    if (!tile) return;
    focusTile = index;
    tile->setFocus(Qt::OtherFocusReason);
    UpdateRing();
}

void KeyboardPlay::FocusBoard() {
    if (arena->GameInPlay().Status == GameStatus::GameOver)
        arena->FunPears()->setFocus(Qt::OtherFocusReason);
    else
        FocusTile(focusTile);
    UpdateRing();
}

// Every tile of a new board can take the focus, and the first one has it.
void KeyboardPlay::GameDealt() {
    arena->TileControls().ForEach([](int16_t, ImageControl* t) { t->setFocusPolicy(Qt::TabFocus); });
    focusTile = 0;
    FocusTile(0);
}

// Arrows move exactly one column or row over the board's own grid and stop at its edges.
void KeyboardPlay::MoveOnBoard(int key) {
    const Game& game = arena->GameInPlay();
    const int32_t n = std::min<int32_t>(arena->ThisBoard().TileCount(), game.Tiles.Count(game.Level));
    if (n <= 0) return;
    const int32_t row = std::max<int32_t>(1, LevelOf(game.Level).RowLength);
    int32_t i = std::clamp(focusTile, 0, n - 1);
    switch (key) {
    case Qt::Key_Left: if (i % row > 0) --i; break;
    case Qt::Key_Right: if (i % row < row - 1 && i + 1 < n) ++i; break;
    case Qt::Key_Up: if (i - row >= 0) i -= row; break;
    case Qt::Key_Down: if (i + row < n) i += row; break;
    case Qt::Key_Home: i = 0; break;
    case Qt::Key_End: i = n - 1; break;
    default: break;
    }
    FocusTile(i);
}

// A press and a release on the tile, as the mouse gives them.
void KeyboardPlay::TurnTile(int32_t index, Qt::KeyboardModifiers shift) {
    if (index < INT16_MIN || index > INT16_MAX || !arena->TileImage(index)) return;
    const auto i = static_cast<int16_t>(index);
    arena->PressTile(i, Qt::LeftButton, shift);
    arena->ReleaseTile(i, Qt::LeftButton, shift);
}

void KeyboardPlay::ShowRingAlways(bool on) {
    ringAlways = on;
    UpdateRing();
}

void KeyboardPlay::ClaimClicks(std::function<bool(QWidget*, const QMouseEvent&)> claim) {
    switchClaim = std::move(claim);
}

// The ring shows from the first key press until the next mouse click, and always while scanning.
void KeyboardPlay::UpdateRing() {
    QWidget* focused = arena->focusWidget();
    const bool stop = focused && (TileIndexOf(focused) >= 0 || TabStops().contains(focused));
    const bool shown = (keysSeen || ringAlways) && stop && focused->isVisible() && arena->isActiveWindow();
    ringFocus->Surround(shown ? focused : nullptr);
}

bool KeyboardPlay::eventFilter(QObject* watched, QEvent* e) {
    const QEvent::Type type = e->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::MouseButtonPress &&
        type != QEvent::MouseButtonRelease)
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w->window() != arena) return false;

    // Alt pressed and released alone opens the menu bar where the style does not do so itself;
    // Alt held for a click or another key is a modifier and opens nothing.
    QMenuBar* bar = arena->menuBar();
    if (type == QEvent::KeyRelease) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Alt && altAlone && !k->isAutoRepeat()) {
            altAlone = false;
            if (!arena->style()->styleHint(QStyle::SH_MenuBar_AltKeyNavigation, nullptr, bar) &&
                !bar->actions().isEmpty())
                bar->setActiveAction(bar->actions().first());
        }
        return false;
    }
    if (type == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Alt) {
        if (!static_cast<QKeyEvent*>(e)->isAutoRepeat()) altAlone = true;
        return false;
    }
    altAlone = false;

    if (type != QEvent::KeyPress) {
        if (switchClaim && switchClaim(w, *static_cast<QMouseEvent*>(e))) return true;
        if (type == QEvent::MouseButtonPress && keysSeen) {
            keysSeen = false;
            UpdateRing();
        }
        return false;
    }
    return KeyPressed(w, static_cast<QKeyEvent*>(e));
}

// A key on a control of the window; true when it was a key of keyboard play, and so used up.
bool KeyboardPlay::KeyPressed(QWidget* w, QKeyEvent* k) {
    const int key = k->key();
    if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta) return false;
    if (!keysSeen) {
        keysSeen = true;
        UpdateRing();
    }
    const Qt::KeyboardModifiers mods = k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    QWidget* client = arena->centralWidget();
    QWidget* funPears = arena->FunPears();
    const int32_t tile = TileIndexOf(w);
    const QList<QWidget*> stops = TabStops();
    const bool onStop = tile >= 0 || stops.contains(w) || w == funPears || w == client;
    if (!onStop) return false;

    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        if (mods & ~Qt::ShiftModifier) return false;
        const bool back = key == Qt::Key_Backtab || (mods & Qt::ShiftModifier);
        const qsizetype at = tile >= 0 || w == funPears || w == client ? 0 : stops.indexOf(w);
        const qsizetype n = stops.size();
        const qsizetype next = w == client ? 0 : ((at + (back ? n - 1 : 1)) % n);
        if (next == 0)
            FocusBoard();
        else
            stops[next]->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        UpdateRing();
        return true;
    }
    const bool activate = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
    if (activate && (mods & ~Qt::ShiftModifier)) return false;
    if (tile >= 0) {
        switch (key) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
            if (mods == Qt::NoModifier) MoveOnBoard(key);
            return true;
        default: break;
        }
        if (activate) {
            // A held key is one press, as a held mouse button is.
            if (!k->isAutoRepeat()) TurnTile(tile, mods & Qt::ShiftModifier);
            return true;
        }
        return false;
    }
    if (activate) {
        if (!k->isAutoRepeat() && mods == Qt::NoModifier) {
            if (w == client) FocusBoard();
            else arena->ActOn(w);
        }
        return true;
    }
    return false;
}
