#include "arena/frmarena.h"

#include "assets/catalogue.h"

Judgement frmArena::EndGame() {
    // A game of several players is judged as unscored, and the record of scores is left alone.
    const Judgement j = blnScoreKept ? board.EndGame() : JudgeGame(false, 0, board.Play().Record);
    // An unscored game leaves the old score captions in place; they are hidden further down.
    if (j.blnScored) {
        lblScoreThis->SetCaption(QStringLiteral("This Score ...  %1").arg(j.ThisScore));
        lblScoreHigh->SetCaption(QStringLiteral("High Score ...  %1").arg(j.HighScore));
        lblScoreLast->SetCaption(QStringLiteral("Last Score ...  %1").arg(j.LastScore));
    }

    const VerdictStyle& style = StyleOf(j.verdict);
    shpWinner->SetFillColor(style.FillColour);
    lblWinner->SetForeColor(style.TextColour);
    lblWinner->SetCaption(QString::fromLatin1(style.Caption));
    lblWinner->SetFontSize(style.FontSize);
    // May run before ReadyArena, because only its in-play branch stops this timer.
    if (j.AnimationRuns) tmrWinner->SetEnabled(true);

    ReadyArena(Code(GameStatus::GameOver));
    // ReadyArena does not show the score labels at game over, so their visibility is settled here,
    // after it.
    lblScoreThis->setVisible(j.blnScored);
    lblScoreHigh->setVisible(j.blnScored);
    lblScoreLast->setVisible(j.blnScored);
    return j;
}

void frmArena::ReadyArena(int16_t intStatus) {
    const QList<QWidget*> play = {imgTile(0), imgTile(1), lblImage, lblShowScore, lblSound, lblStrategy,
                                  hsbSpeed,   shpSpeed,   lblVeil};
    if (intStatus == GameStatus::InPlay) {
        for (QWidget* w : play) w->show();
        picFunPears->hide();
        // PressChoice ignores the picture while it is disabled, so a key press cannot restart a
        // running game.
        picFunPears->setEnabled(false);
        tmrWinner->SetEnabled(false);
        lblWinner->hide();
        shpWinner->hide();
        lblScoreThis->hide();
        lblScoreHigh->hide();
        lblScoreLast->hide();
    } else if (intStatus == GameStatus::GameOver) {
        for (QWidget* w : play) w->hide();
        // Sets a first picture, so one is there even if the animation does not run.
        picFunPears->SetPicture(LoadAssetPicture(QStringLiteral("funpear1")));
        picFunPears->show();
        picFunPears->setEnabled(true);
        lblWinner->show();
        shpWinner->show();
    }
    ThisGame.Status = intStatus;
}

// The dance of the pears: the counter is never reset, so a new dance starts where the last stopped.
void frmArena::tmrWinner_Timer() {
    static const char* const Frames[] = {"funpear1", "funpear2", "funpear3", "funpear4"};
    tmrWinner->SetInterval(250);
    const int16_t frame = board.NextWinnerFrame();
    // A negative frame keeps the current picture; others must be 0 to 3 to index the table.
    if (frame < 0) return;
    picFunPears->SetPicture(LoadAssetPicture(QString::fromLatin1(Frames[frame])));
}

void frmArena::picFunPears_Click() {
    emit PlayAgainAsked();
    NewGame();
}
