#include "arena/frmarena.h"

#include "arena/choiceviews.h"
#include "model/rules.h"
#include "services/sound.h"

namespace {

// The pitch is 15 twips less than the size, so neighbours overlap by that much; LoadTile's
// stacking leaves the earlier tile on top there.
constexpr int TilePitch = 1065;
constexpr int TileSize = 1080;

} // namespace

void frmArena::NewGame() {
    DropLostOwnDeck();
    ReadyArena(Code(GameStatus::InPlay));
    board.NewGame();
    tmrPreview->SetEnabled(false);
    if (seams.Sound) seams.Sound->StopWave();

    // An image set outside the table comes from a damaged settings file: no board and no deal.
    const ImageSetRow& set = ImageSetOf(ThisGame.Image);
    if (ownDeck) {
        InitImages(ThisGame.Level);
        ThisGame.Tiles.InitOwnSet(ownDeck->Set(), ThisGame.Level, ThisGame.Strategy);
    } else if (set.Init) {
        InitImages(ThisGame.Level);
        (ThisGame.Tiles.*set.Init)(ThisGame.Level, ThisGame.Strategy);
    }
    // The parts of the program that follow the focus move it to the new board when it is dealt.
    emit Settling();
    emit Dealt();
}

// Also undoes what ClearPair did to a matched tile. The tag is read from the board, so the board
// must be reset first.
void frmArena::ResetTile(ImageControl* tile, const QImage& faceDown) {
    ShowTag(tile->Index());
    tile->SetBorderStyle(1);
    tile->SetPicture(faceDown);
    tile->show();
    tile->setEnabled(true);
}

void frmArena::InitImages(int16_t intLevel) {
    const QImage faceDown = ThisGame.PictureInPlay();
    lblVeil->SetWidth(6720);

    const int32_t n = ThisGame.Tiles.Count(intLevel);
    const int16_t top = board.LayOut(static_cast<int16_t>(n));
    if (n - 1 == top) {
        for (int32_t i = 0; i <= top; ++i)
            if (ImageControl* tile = TileImage(i)) ResetTile(tile, faceDown);
    } else {
        for (int32_t i = top; i >= 2; --i) imgTile.Unload(static_cast<int16_t>(i));

        const TilePlace place = FirstTilePlace(intLevel);
        const int32_t rowLength = LevelOf(intLevel).RowLength;
        ImageControl* first = TileImage(0);
        first->SetTwips({place.Left, place.Top, TileSize, TileSize});
        ResetTile(first, faceDown);
        ImageControl* second = TileImage(1);
        Q_ASSERT(first && second); // the two designed tile controls always exist
        second->SetTwips({first->Left() + TilePitch, place.Top, TileSize, TileSize});
        ResetTile(second, faceDown);
        for (int32_t i = 2; i <= n - 1; ++i) {
            ImageControl* tile = LoadTile(static_cast<int16_t>(i));
            const ImageControl* before = TileImage(i - 1);
            if (i % rowLength == 0)
                tile->SetTwips({place.Left, before->Top() + TilePitch, tile->Width(), tile->Height()});
            else
                tile->SetTwips({before->Left() + TilePitch, before->Top(), tile->Width(), tile->Height()});
            ResetTile(tile, faceDown);
        }
    }
    lblVeil->SetWidth(1);
}

// A new tile control starts hidden, with element 0's size and drawing, behind the tile before it.
ImageControl* frmArena::LoadTile(int16_t index) {
    const ImageControl* model = TileImage(0);
    Q_ASSERT(model);
    auto* tile = new ImageControl(client, QStringLiteral("imgTile"), index);
    tile->hide();
    tile->SetTwips({0, 0, model->Width(), model->Height()});
    tile->SetStretch(model->Stretch());
    if (ImageControl* before = TileImage(index - 1)) tile->stackUnder(before);
    imgTile.Add(index, tile);
    connect(tile, &Control::Pressed, this, [this](int16_t i, Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint) {
        imgTile_MouseDown(i, b, m);
    });
    connect(tile, &Control::Released, this, [this](int16_t i, Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint) {
        imgTile_MouseUp(i, b, m);
    });
    return tile;
}

ImageControl* frmArena::TileImage(int32_t index) const {
    // Checked before narrowing: 65536 would otherwise wrap to 0 and find the first tile.
    if (index < INT16_MIN || index > INT16_MAX) return nullptr;
    return imgTile(static_cast<int16_t>(index));
}
