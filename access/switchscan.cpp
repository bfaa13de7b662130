#include "access/switchscan.h"

#include "access/keyboardplay.h"
#include "arena/controls/timercontrol.h"
#include "arena/frmhelp.h"
#include "arena/roomhost.h"
#include "services/settingkeys.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>

#include <algorithm>
#include <optional>

namespace {

// Switch scanning came later than the five choices: a file without it means off.
constexpr SettingKey ScanningKeys[] = {{"Scanning", SettingType::Bool, "False", SettingsPart::Scanning}};
constexpr const SettingKey& ScanningKey = ScanningKeys[0];

} // namespace

SwitchScan::SwitchScan(RoomHost* a, KeyboardPlay& k) : QObject(a), arena(a), keys(k) {
    setObjectName(QStringLiteral("SwitchScan"));
    scanTimer = new TimerControl(this, QStringLiteral("tmrScan"), 1000);
    connect(scanTimer, &TimerControl::Tick, this, &SwitchScan::ScanStep);
    keys.ClaimClicks([this](QWidget* target, const QMouseEvent& click) { return SwitchPressed(target, click); });

    // The menu item's check mark is the choice: the scan follows it however it is toggled.
    QAction* item = arena->ScanningItem();
    connect(item, &QAction::toggled, this, [this](bool on) {
        if (on != scanning) SetScanning(on);
    });
    connect(arena, &RoomHost::Dealt, this, [this] {
        if (scanning) RestartScan();
    });
    connect(arena, &RoomHost::Judged, this, &SwitchScan::FollowJudgement);
    arena->DeclareSettings(ScanningKeys, this, [this](SettingsUpdate& save) { save.Set(ScanningKey, scanning); });

    if (ReadBool(Settings(arena->SettingsPath()), ScanningKey)) item->setChecked(true);
}

void SwitchScan::SetScanning(bool on) {
    scanning = on;
    keys.ShowRingAlways(on);
    if (on)
        RestartScan();
    else
        scanTimer->SetEnabled(false);
}

// While scanning, a click anywhere on the board is the switch: it turns the focused tile.
bool SwitchScan::SwitchPressed(QWidget* target, const QMouseEvent& click) {
    if (!scanning || keys.TileIndexOf(target) < 0 || arena->GameInPlay().Status != GameStatus::InPlay) return false;
    const Qt::KeyboardModifiers shift = click.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const auto i = static_cast<int16_t>(keys.FocusedTile());
    if (click.type() == QEvent::MouseButtonPress)
        arena->PressTile(i, click.button(), shift);
    else
        arena->ReleaseTile(i, click.button(), shift);
    return true;
}

// After a judgement the scan goes on from the next face-down tile, a whole step from then.
void SwitchScan::FollowJudgement() {
    if (!scanning || arena->GameInPlay().Status == GameStatus::GameOver) return;
    const int32_t next = NextFaceDown(keys.FocusedTile());
    if (next >= 0) keys.FocusTile(next);
    RestartScan();
}

// The scan goes on from the next face-down tile after the focused one, a whole step from now.
void SwitchScan::RestartScan() {
    scanTimer->SetEnabled(false);
    scanTimer->SetInterval(std::max<int>(1000, arena->GameInPlay().Speed));
    if (arena->GameInPlay().Status == GameStatus::InPlay && arena->ThisBoard().State(keys.FocusedTile()) != TileState::FaceDown) {
        const int32_t next = NextFaceDown(keys.FocusedTile());
        if (next >= 0) keys.FocusTile(next);
    }
    scanTimer->SetEnabled(true);
}

int32_t SwitchScan::NextFaceDown(int32_t after) const {
    const Board& board = arena->ThisBoard();
    const int32_t n = std::min<int32_t>(board.TileCount(), arena->GameInPlay().Tiles.Count(arena->GameInPlay().Level));
    for (int32_t step = 1; step <= n; ++step) {
        const int32_t i = ((after + step) % n + n) % n;
        if (board.State(i) == TileState::FaceDown && i + 1 != board.Play().lngFirstPick) return i;
    }
    return -1;
}

// One step of the scan: the ring moves on to the next face-down tile. It waits while a menu or
// the pop-up is open, while the player is on the choice panel, and at game over.
void SwitchScan::ScanStep() {
    scanTimer->SetInterval(std::max<int>(1000, arena->GameInPlay().Speed));
    if (!scanning || arena->GameInPlay().Status != GameStatus::InPlay) return;
    const frmHelp* help = arena->HelpWindow();
    if (QApplication::activePopupWidget() || (help && help->isVisible())) return;
    if (arena->focusWidget() && keys.TileIndexOf(arena->focusWidget()) < 0) return;
    const int32_t next = NextFaceDown(keys.FocusedTile());
    if (next >= 0) keys.FocusTile(next);
}
