#include "frmarena.h"

#include "catalogue.h"

namespace {

const QString FaceDown = QStringLiteral("1");
const QString FaceUp = QStringLiteral("2");
const QString Cleared = QStringLiteral("0");

} // namespace

// Every button counts alike; a press with Shift, Ctrl or Alt asks for the tile's type instead.
void frmArena::imgTile_MouseDown(int16_t index, Qt::MouseButton, Qt::KeyboardModifiers shift) {
    if (shift != Qt::NoModifier)
        ShowHelp(index);
    else
        RevealTile(index);
}

void frmArena::imgTile_MouseUp(int16_t, Qt::MouseButton, Qt::KeyboardModifiers shift) {
    if (shift == Qt::NoModifier) JudgePair();
}

void frmArena::RevealTile(int16_t index) {
    // A reveal whose release came with a modifier held has not been judged yet: judge it now,
    // or it would stay face up, out of play, for the rest of the game.
    const ImageControl* pending = TileImage(st.lngLastPick - 1);
    if (pending && pending->Tag() == FaceUp && st.lngLastPick != st.lngFirstPick) JudgePair();

    const int32_t number = int32_t{index} + 1;
    if (number == st.lngFirstPick) return;
    ImageControl* tile = TileImage(index);
    if (!tile || tile->Tag() != FaceDown) return;
    const Tile* dealt = ThisGame.Tiles.Item(number);
    if (!dealt) return; // a board laid out for more tiles than were dealt

    st.lngLastPick = number;
    tile->SetPicture(LoadAssetPicture(dealt->PictureName));
    if (ThisGame.Image == 5) PlaySound(dealt->SoundName);
    if (ThisGame.Sound && !dealt->SoundName.isEmpty()) PlaySound(dealt->SoundName);
    tile->SetTag(FaceUp);
    ++st.intClicks;
    if (st.intClicks == 1) st.dteStarted = seams.TimeOfDay ? seams.TimeOfDay() : 0;
}

void frmArena::JudgePair() {
    const int32_t j = st.lngLastPick - 1;
    const ImageControl* last = TileImage(j);
    if (st.lngLastPick == 0 || !last || last->Tag() != FaceUp || st.lngLastPick == st.lngFirstPick) return;

    if (st.lngFirstPick == -1) {
        st.lngFirstPick = st.lngLastPick;
        return;
    }

    // Both faces stay on screen for the whole pause; input that arrives meanwhile waits its turn.
    client->repaint();
    if (seams.Pause) seams.Pause(ThisGame.Speed);

    const Tile* first = ThisGame.Tiles.Item(st.lngFirstPick);
    const Tile* second = ThisGame.Tiles.Item(st.lngLastPick);
    const bool matched = first && second && first->MatchKey == second->MatchKey;
    if (matched) {
        ClearPair(st.lngFirstPick - 1, j);
        st.intMatched = static_cast<int16_t>(st.intMatched + 2);
        if (st.intMatched == ThisGame.Tiles.Count(ThisGame.Level)) EndGame();
    } else {
        HidePair(st.lngFirstPick - 1, j);
    }
    const int32_t firstIndex = st.lngFirstPick - 1;
    st.lngFirstPick = -1;
    PairJudged(matched, firstIndex, j);
}

void frmArena::HidePair(int32_t first, int32_t second) {
    for (const int32_t i : {first, second}) {
        if (ImageControl* tile = TileImage(i)) {
            tile->SetPicture(ThisGame.PictureInPlay());
            tile->SetTag(FaceDown);
        }
    }
}

void frmArena::ClearPair(int32_t first, int32_t second) {
    for (const int32_t i : {first, second}) {
        if (ImageControl* tile = TileImage(i)) {
            tile->SetTag(Cleared);
            tile->SetBorderStyle(0);
            tile->SetPicture(ThisGame.PictureMatched());
        }
    }
}
