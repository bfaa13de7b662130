#include "frmarena.h"

#include "sound.h"

#include <algorithm>

namespace {

// The first tile's place on the board of each level; any other level puts it at 0, 0.
struct BoardRow {
    int16_t Level;
    int Top;
    int Left;
};
constexpr BoardRow Boards[] = {{1, 2600, 1970}, {2, 1870, 1970}, {3, 1860, 1450}};
constexpr int TilePitch = 1065;
constexpr int TileSize = 1080;

BoardRow BoardOf(int16_t level) {
    for (const BoardRow& b : Boards)
        if (b.Level == level) return b;
    return {level, 0, 0};
}

} // namespace

void frmArena::NewGame() {
    ReadyArena(1);
    st.lngFirstPick = -1;
    st.intMatched = 0;
    st.intClicks = 0;
    st.intPreviews = 0;
    tmrPreview->SetEnabled(false);
    st.lngPreviewTile = 0;
    if (seams.Sound) seams.Sound->StopWave();

    const int16_t L = ThisGame.Level;
    const int16_t S = ThisGame.Strategy;
    switch (ThisGame.Image) {
    case 1: InitImages(L); ThisGame.Tiles.InitAlphabet(L, S); break;
    case 2: InitImages(L); ThisGame.Tiles.InitMath(L, S); break;
    case 3: InitImages(L); ThisGame.Tiles.InitPatterns(L, S); break;
    case 4: InitImages(L); ThisGame.Tiles.InitPictures(L, S); break;
    case 5: InitImages(L); ThisGame.Tiles.InitSound(L, S); break;
    default: break; // a damaged settings file: no board and no deal
    }
    GameDealt();
}

void frmArena::ResetTile(ImageControl* tile, const QImage& faceDown) {
    tile->SetTag(QStringLiteral("1"));
    tile->SetBorderStyle(1);
    tile->SetPicture(faceDown);
    tile->show();
    tile->setEnabled(true);
}

void frmArena::InitImages(int16_t intLevel) {
    const QImage faceDown = ThisGame.PictureInPlay();
    lblVeil->SetWidth(6720);
    if (st.intTopTile == 0) st.intTopTile = 1;

    const int32_t n = ThisGame.Tiles.Count(intLevel);
    if (n - 1 == st.intTopTile) {
        for (int32_t i = 0; i <= st.intTopTile; ++i)
            if (ImageControl* tile = TileImage(i)) ResetTile(tile, faceDown);
    } else {
        for (int32_t i = st.intTopTile; i >= 2; --i) imgTile.Unload(static_cast<int16_t>(i));

        const BoardRow board = BoardOf(intLevel);
        const int32_t rowLength = intLevel > 2 ? 5 : 4;
        ImageControl* first = TileImage(0);
        first->SetTwips({board.Left, board.Top, TileSize, TileSize});
        ResetTile(first, faceDown);
        ImageControl* second = TileImage(1);
        second->SetTwips({first->Left() + TilePitch, board.Top, TileSize, TileSize});
        ResetTile(second, faceDown);
        for (int32_t i = 2; i <= n - 1; ++i) {
            ImageControl* tile = LoadTile(static_cast<int16_t>(i));
            const ImageControl* before = TileImage(i - 1);
            if (i % rowLength == 0)
                tile->SetTwips({board.Left, before->Top() + TilePitch, tile->Width(), tile->Height()});
            else
                tile->SetTwips({before->Left() + TilePitch, before->Top(), tile->Width(), tile->Height()});
            ResetTile(tile, faceDown);
        }
    }
    // Tiles 0 and 1 always exist, so a level with no tiles still leaves the highest at 1.
    st.intTopTile = static_cast<int16_t>(std::max<int32_t>(n - 1, 1));
    lblVeil->SetWidth(1);
}

// A new tile control starts hidden, with element 0's size and drawing, behind the tile before it.
ImageControl* frmArena::LoadTile(int16_t index) {
    const ImageControl* model = TileImage(0);
    auto* tile = new ImageControl(client, QStringLiteral("imgTile"), index);
    tile->hide();
    tile->SetTwips({0, 0, model->Width(), model->Height()});
    tile->SetStretch(model->Stretch());
    if (ImageControl* before = TileImage(index - 1)) tile->stackUnder(before);
    imgTile.Add(index, tile);
    WatchTile(tile);
    connect(tile, &Control::Pressed, this, [this](int16_t i, Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint) {
        imgTile_MouseDown(i, b, m);
    });
    connect(tile, &Control::Released, this, [this](int16_t i, Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint) {
        imgTile_MouseUp(i, b, m);
    });
    return tile;
}

ImageControl* frmArena::TileImage(int32_t index) const {
    if (index < INT16_MIN || index > INT16_MAX) return nullptr;
    return imgTile(static_cast<int16_t>(index));
}
