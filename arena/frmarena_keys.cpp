// Play without a mouse: the keyboard over the board and the choice panel, the focus ring, and
// switch scanning. Every key, switch and screen reader's action reaches the game through the very
// handlers a mouse click reaches, so it behaves exactly as the click does, pause and all.
#include "arena/frmarena.h"

#include "model/rules.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QShortcut>
#include <QStyle>

#include <algorithm>

void frmArena::BuildKeyboard() {
    ringFocus = new FocusRing(client);
    tmrScan = new TimerControl(this, QStringLiteral("tmrScan"), 1000);
    connect(tmrScan, &TimerControl::Tick, this, &frmArena::tmrScan_Timer);

    // The board holds the focus: a click on the yellow ground or on an icon leaves it where it
    // was, and the icons are reached by Tab.
    client->setFocusPolicy(Qt::NoFocus);
    for (QWidget* stop : TabStops()) stop->setFocusPolicy(Qt::TabFocus);
    picFunPears->setFocusPolicy(Qt::TabFocus);
    imgTile.ForEach([this](int16_t, ImageControl* t) { WatchTile(t); });

    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && now->window() != this) return;
        const int32_t tile = TileIndexOf(now);
        if (tile >= 0) lngFocusTile = tile;
        UpdateRing();
    });
    qApp->installEventFilter(this);

    // F10 opens the first menu, as on other desktops; Alt reaches the menu bar as Qt has it.
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(f10, &QShortcut::activated, this, [this] {
        if (!menuBar()->actions().isEmpty()) menuBar()->setActiveAction(menuBar()->actions().first());
    });
}

void frmArena::WatchTile(ImageControl* tile) {
    tile->setFocusPolicy(Qt::TabFocus);
}

int32_t frmArena::TileIndexOf(const QObject* o) const {
    const auto* c = qobject_cast<const ImageControl*>(o);
    if (!c || c->Index() < 0 || imgTile(c->Index()) != c) return -1;
    return c->Index();
}

// The board is one stop: its focused tile while a game is played, the dancing picture at game over.
QWidget* frmArena::BoardStop() const {
    if (ThisGame.Status == GameStatus::GameOver) return picFunPears;
    ImageControl* tile = TileImage(lngFocusTile);
    return tile ? tile : TileImage(0);
}

QList<QWidget*> frmArena::TabStops() const {
    return {BoardStop(),    imgImage(0), imgImage(1),    imgImage(2),    imgImage(3),
            imgImage(4),    imgLevel(0), imgLevel(1),    imgSound(0),    imgSound(1),
            imgStrategy(0), imgStrategy(1), imgPreview(7)};
}

void frmArena::FocusTile(int32_t index) {
    ImageControl* tile = TileImage(index);
    if (!tile) return;
    lngFocusTile = index;
    tile->setFocus(Qt::OtherFocusReason);
    UpdateRing();
}

void frmArena::FocusBoard() {
    if (ThisGame.Status == GameStatus::GameOver)
        picFunPears->setFocus(Qt::OtherFocusReason);
    else
        FocusTile(lngFocusTile);
    UpdateRing();
}

// Arrows move exactly one column or row over the board's own grid and stop at its edges.
void frmArena::MoveOnBoard(int key) {
    const int32_t n = std::min<int32_t>(board.TileCount(), ThisGame.Tiles.Count(ThisGame.Level));
    if (n <= 0) return;
    const int32_t row = std::max<int32_t>(1, LevelOf(ThisGame.Level).RowLength);
    int32_t i = std::clamp(lngFocusTile, 0, n - 1);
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
void frmArena::TurnTile(int32_t index, Qt::KeyboardModifiers shift) {
    if (index < INT16_MIN || index > INT16_MAX || !TileImage(index)) return;
    const auto i = static_cast<int16_t>(index);
    imgTile_MouseDown(i, Qt::LeftButton, shift);
    imgTile_MouseUp(i, Qt::LeftButton, shift);
}

// A click on an icon of the choice panel or on the dancing picture; false for anything else.
bool frmArena::PressChoice(QWidget* stop) {
    const auto pressIn = [stop](const ControlArray<ImageControl>& icons, auto handler) {
        bool found = false;
        icons.ForEach([&](int16_t index, ImageControl* c) {
            if (c == stop && !found) {
                found = true;
                handler(index);
            }
        });
        return found;
    };
    if (stop == picFunPears) {
        if (picFunPears->isEnabled()) picFunPears_Click();
        return true;
    }
    return pressIn(imgImage, [this](int16_t i) { imgImage_Click(i); }) ||
           pressIn(imgLevel, [this](int16_t i) { imgLevel_Click(i); }) ||
           pressIn(imgSound, [this](int16_t i) { imgSound_Click(i); }) ||
           pressIn(imgStrategy, [this](int16_t i) { imgStrategy_Click(i); }) ||
           pressIn(imgPreview, [this](int16_t i) { imgPreview_Click(i); });
}

// The ring shows from the first key press until the next mouse click, and always while scanning.
void frmArena::UpdateRing() {
    QWidget* focused = focusWidget();
    const bool stop = focused && (TileIndexOf(focused) >= 0 || TabStops().contains(focused));
    const bool shown = (blnKeysSeen || blnScanning) && stop && focused->isVisible() && isActiveWindow();
    ringFocus->Surround(shown ? focused : nullptr);
}

bool frmArena::eventFilter(QObject* watched, QEvent* e) {
    const QEvent::Type type = e->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::MouseButtonPress &&
        type != QEvent::MouseButtonRelease)
        return QMainWindow::eventFilter(watched, e);
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w->window() != this) return QMainWindow::eventFilter(watched, e);

    // Alt pressed and released alone opens the menu bar where the style does not do so itself;
    // Alt held for a click or another key is a modifier and opens nothing.
    if (type == QEvent::KeyRelease) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Alt && blnAltAlone && !k->isAutoRepeat()) {
            blnAltAlone = false;
            if (!style()->styleHint(QStyle::SH_MenuBar_AltKeyNavigation, nullptr, menuBar()) &&
                !menuBar()->actions().isEmpty())
                menuBar()->setActiveAction(menuBar()->actions().first());
        }
        return QMainWindow::eventFilter(watched, e);
    }
    if (type == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Alt) {
        if (!static_cast<QKeyEvent*>(e)->isAutoRepeat()) blnAltAlone = true;
        return QMainWindow::eventFilter(watched, e);
    }
    blnAltAlone = false;

    if (type != QEvent::KeyPress) {
        // While scanning, a click anywhere on the board is the switch: it turns the focused tile.
        if (blnScanning && TileIndexOf(w) >= 0 && ThisGame.Status == GameStatus::InPlay) {
            const auto* m = static_cast<QMouseEvent*>(e);
            const Qt::KeyboardModifiers shift = m->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
            const auto i = static_cast<int16_t>(lngFocusTile);
            if (type == QEvent::MouseButtonPress)
                imgTile_MouseDown(i, m->button(), shift);
            else
                imgTile_MouseUp(i, m->button(), shift);
            return true;
        }
        if (type == QEvent::MouseButtonPress && blnKeysSeen) {
            blnKeysSeen = false;
            UpdateRing();
        }
        return QMainWindow::eventFilter(watched, e);
    }

    return KeyPressed(w, static_cast<QKeyEvent*>(e)) || QMainWindow::eventFilter(watched, e);
}

// A key on a control of the window; true when it was a key of keyboard play, and so used up.
bool frmArena::KeyPressed(QWidget* w, QKeyEvent* k) {
    const int key = k->key();
    if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta) return false;
    if (!blnKeysSeen) {
        blnKeysSeen = true;
        UpdateRing();
    }
    const Qt::KeyboardModifiers mods = k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int32_t tile = TileIndexOf(w);
    QList<QWidget*> stops = TabStops();
    const bool onStop = tile >= 0 || stops.contains(w) || w == picFunPears || w == client;
    if (!onStop) return false;

    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        if (mods & ~Qt::ShiftModifier) return false;
        const bool back = key == Qt::Key_Backtab || (mods & Qt::ShiftModifier);
        const qsizetype at = tile >= 0 || w == picFunPears || w == client ? 0 : stops.indexOf(w);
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
            else PressChoice(w);
        }
        return true;
    }
    return false;
}

// The start of every game: the board takes the focus on its first tile, and a screen reader hears
// the new board.
void frmArena::GameDealt() {
    emit Settling();
    lngFocusTile = 0;
    FocusTile(0);
    if (blnScanning) RestartScan();
}

// After a judgement the focus stays on the board: at game over on the dancing picture, which takes
// the board's place; while scanning, on the next face-down tile, from where the scan goes on.
void frmArena::FollowJudgement() {
    if (ThisGame.Status == GameStatus::GameOver) {
        FocusBoard();
    } else if (blnScanning) {
        const int32_t next = NextFaceDown(lngFocusTile);
        if (next >= 0) FocusTile(next);
        RestartScan();
    }
}

void frmArena::ActOn(QWidget* control) {
    const int32_t tile = TileIndexOf(control);
    if (tile >= 0) {
        FocusTile(tile);
        TurnTile(tile, Qt::NoModifier);
        return;
    }
    control->setFocus(Qt::OtherFocusReason);
    PressChoice(control);
}

void frmArena::mnuOptScan_Click() { SetScanning(!blnScanning); }

void frmArena::SetScanning(bool on) {
    blnScanning = on;
    if (QAction* a = MenuItem(34)) a->setChecked(on);
    if (on)
        RestartScan();
    else
        tmrScan->SetEnabled(false);
    UpdateRing();
}

// The scan goes on from the next face-down tile after the focused one, a whole step from now.
void frmArena::RestartScan() {
    tmrScan->SetEnabled(false);
    tmrScan->SetInterval(std::max<int>(1000, ThisGame.Speed));
    if (ThisGame.Status == GameStatus::InPlay && board.State(lngFocusTile) != TileState::FaceDown) {
        const int32_t next = NextFaceDown(lngFocusTile);
        if (next >= 0) FocusTile(next);
    }
    tmrScan->SetEnabled(true);
}

int32_t frmArena::NextFaceDown(int32_t after) const {
    const int32_t n = std::min<int32_t>(board.TileCount(), ThisGame.Tiles.Count(ThisGame.Level));
    for (int32_t step = 1; step <= n; ++step) {
        const int32_t i = ((after + step) % n + n) % n;
        if (board.State(i) == TileState::FaceDown && i + 1 != board.Play().lngFirstPick) return i;
    }
    return -1;
}

// One step of the scan: the ring moves on to the next face-down tile. It waits while a menu or
// the pop-up is open, while the player is on the choice panel, and at game over.
void frmArena::tmrScan_Timer() {
    tmrScan->SetInterval(std::max<int>(1000, ThisGame.Speed));
    if (!blnScanning || ThisGame.Status != GameStatus::InPlay) return;
    if (QApplication::activePopupWidget() || (frmHelpWindow && frmHelpWindow->isVisible())) return;
    if (focusWidget() && TileIndexOf(focusWidget()) < 0) return;
    const int32_t next = NextFaceDown(lngFocusTile);
    if (next >= 0) FocusTile(next);
}
