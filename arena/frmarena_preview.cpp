#include "frmarena.h"

#include "catalogue.h"

void frmArena::mnuOptPreview_Click() { PreviewTiles(); }

void frmArena::imgPreview_Click(int16_t index) {
    if (index == 7) PreviewTiles();
}

// A command during a sweep lets it go on from where it is, at the new pace.
void frmArena::PreviewTiles() {
    tmrPreview->SetInterval(ThisGame.Speed * 2);
    st.intPreviews = static_cast<int16_t>(st.intPreviews + 1);
    tmrPreview->SetEnabled(true);
}

void frmArena::tmrPreview_Timer() {
    if (ThisGame.Status != 1) {
        tmrPreview->SetEnabled(false);
        return;
    }
    const int32_t p = st.lngPreviewTile;
    const int32_t n = ThisGame.Tiles.Count(ThisGame.Level);
    const QString faceDown = QStringLiteral("1");
    if (p > 0) {
        ImageControl* before = TileImage(p - 1);
        if (before && before->Tag() == faceDown) before->SetPicture(ThisGame.PictureInPlay());
    }
    if (p < n) {
        ImageControl* tile = TileImage(p);
        const Tile* dealt = ThisGame.Tiles.Item(p + 1);
        if (tile && dealt && tile->Tag() == faceDown) {
            tile->SetPicture(LoadAssetPicture(dealt->PictureName));
            bool sounds = false;
            switch (ThisGame.Image) {
            case 1:
            case 2: sounds = ThisGame.Sound; break;
            case 3: sounds = ThisGame.Level == 1 && ThisGame.Sound; break;
            case 5: sounds = true; break;
            default: break;
            }
            if (sounds) PlaySound(dealt->SoundName);
        }
    }
    st.lngPreviewTile = p + 1;
    if (p + 1 > n) {
        tmrPreview->SetEnabled(false);
        st.lngPreviewTile = 0;
    }
}
