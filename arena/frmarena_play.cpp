#include "arena/frmarena.h"

// Every button counts alike; a press with Shift, Ctrl or Alt asks for the tile's type instead.
// Clicks still queued when the window has closed are not played: the program is ending.
void frmArena::imgTile_MouseDown(int16_t index, Qt::MouseButton, Qt::KeyboardModifiers shift) {
    if (blnClosed || blnInputHeld) return;
    if (shift != Qt::NoModifier)
        ShowHelp(index);
    else
        RevealTile(index);
}

void frmArena::imgTile_MouseUp(int16_t, Qt::MouseButton, Qt::KeyboardModifiers shift) {
    if (shift == Qt::NoModifier && !blnClosed && !blnInputHeld) JudgePair();
}

void frmArena::RevealTile(int16_t index) {
    // A reveal whose release came with a modifier held has not been judged yet: it is judged
    // now, with its pause, or it would stay face up, out of play, for the rest of the game.
    if (board.ReleasePending()) JudgePair();

    const Reveal r = board.RevealTile(index);
    Q_ASSERT(r.Pending.Outcome == JudgeOutcome::Nothing);
    if (!r.Face) return;
    ImageControl* tile = TileImage(index);
    Q_ASSERT(tile);
    tile->SetPicture(FacePicture(*r.Face));
    PlayFaceSound(*r.Face, ownDeck ? 1 : r.Sounds);
    ShowTag(index);
    emit Turned(index);
}

void frmArena::JudgePair() {
    // Both faces stay on screen for the whole pause; input that arrives meanwhile waits its turn.
    if (board.PairUp()) {
        client->repaint();
        if (seams.Pause) seams.Pause(ThisGame.Speed);
        if (blnClosed) return; // the window closed during the pause
    }
    const PairJudgement j = board.JudgePair();
    Judgement result{};
    switch (j.Outcome) {
    case JudgeOutcome::Nothing:
    case JudgeOutcome::FirstPick: break;
    case JudgeOutcome::Mismatch: HidePair(j.First, j.Second); break;
    case JudgeOutcome::Match: ClearPair(j.First, j.Second); break;
    case JudgeOutcome::GameOver:
        ClearPair(j.First, j.Second);
        result = EndGame();
        break;
    }
    if (j.Outcome == JudgeOutcome::Match || j.Outcome == JudgeOutcome::Mismatch || j.Outcome == JudgeOutcome::GameOver) {
        emit Settling();
        emit Judged(j.Outcome, j.First, j.Second);
        if (j.Outcome == JudgeOutcome::GameOver) emit GameEnded(result);
    }
}

void frmArena::HidePair(int32_t first, int32_t second) {
    for (const int32_t i : {first, second}) {
        if (ImageControl* tile = TileImage(i)) {
            tile->SetPicture(ThisGame.PictureInPlay());
            ShowTag(i);
        }
    }
}

void frmArena::ClearPair(int32_t first, int32_t second) {
    for (const int32_t i : {first, second}) {
        if (ImageControl* tile = TileImage(i)) {
            ShowTag(i);
            tile->SetBorderStyle(0);
            tile->SetPicture(ThisGame.PictureMatched());
        }
    }
}

// The tag mirrors the board's state of the tile, for anyone who reads the controls.
void frmArena::ShowTag(int32_t index) {
    if (ImageControl* tile = TileImage(index)) tile->SetTag(TileTag(board.State(index)));
}

// A click on a tile or an icon, given the focus first, as a screen reader's action asks.
void frmArena::ActOn(QWidget* control) {
    control->setFocus(Qt::OtherFocusReason);
    const auto* tile = qobject_cast<const ImageControl*>(control);
    if (tile && tile->Index() >= 0 && TileImage(tile->Index()) == tile) {
        imgTile_MouseDown(tile->Index(), Qt::LeftButton, Qt::NoModifier);
        imgTile_MouseUp(tile->Index(), Qt::LeftButton, Qt::NoModifier);
        return;
    }
    PressChoice(control);
}

// A click on an icon of the choice panel or on the dancing picture; false for anything else.
bool frmArena::PressChoice(QWidget* control) {
    const auto pressIn = [control](const ControlArray<ImageControl>& icons, auto handler) {
        bool found = false;
        icons.ForEach([&](int16_t index, ImageControl* c) {
            if (c == control && !found) {
                found = true;
                handler(index);
            }
        });
        return found;
    };
    if (control == picFunPears) {
        if (picFunPears->isEnabled()) picFunPears_Click();
        return true;
    }
    return pressIn(imgImage, [this](int16_t i) { imgImage_Click(i); }) ||
           pressIn(imgLevel, [this](int16_t i) { imgLevel_Click(i); }) ||
           pressIn(imgSound, [this](int16_t i) { imgSound_Click(i); }) ||
           pressIn(imgStrategy, [this](int16_t i) { imgStrategy_Click(i); }) ||
           pressIn(imgPreview, [this](int16_t i) { imgPreview_Click(i); });
}
