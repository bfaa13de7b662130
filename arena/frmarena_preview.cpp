#include "arena/frmarena.h"

void frmArena::mnuOptPreview_Click() { PreviewTiles(); }

void frmArena::imgPreview_Click(int16_t index) {
    if (index == 7) PreviewTiles();
}

// A command during a sweep lets it go on from where it is, at the new pace.
void frmArena::PreviewTiles() {
    emit PreviewAsked();
    tmrPreview->SetInterval(ThisGame.Speed * 2);
    board.StartPreview();
    tmrPreview->SetEnabled(true);
}

void frmArena::tmrPreview_Timer() {
    const PreviewStep step = board.PreviewTick();
    if (ImageControl* before = TileImage(step.TurnBack)) before->SetPicture(ThisGame.PictureInPlay());
    if (ImageControl* tile = TileImage(step.Show)) {
        tile->SetPicture(FacePicture(*step.Face));
        const bool sounds = ownDeck ? ThisGame.Sound : step.Sounds;
        if (sounds) PlayFaceSound(*step.Face, 1);
    }
    if (step.Stop) tmrPreview->SetEnabled(false);
    emit PreviewShown(step.Show);
}
