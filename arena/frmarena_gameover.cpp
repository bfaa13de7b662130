#include "frmarena.h"

#include "catalogue.h"

void frmArena::EndGame() {
    ScoreRecord& rec = st.Record;
    rec.blnScored = ThisGame.ShowScore;
    int16_t score = 0;
    if (rec.blnScored) {
        const ScoreInputs in{ThisGame.Tiles.Count(ThisGame.Level), st.intClicks, st.intPreviews, st.dteStarted,
                             seams.TimeOfDay ? seams.TimeOfDay() : 0, ThisGame.Level, ThisGame.Strategy};
        score = ScoreGame(in);
    }
    const Judgement j = JudgeGame(rec.blnScored, score, rec);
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
    if (j.AnimationRuns) tmrWinner->SetEnabled(true);

    ReadyArena(0);
    lblScoreThis->setVisible(j.blnScored);
    lblScoreHigh->setVisible(j.blnScored);
    lblScoreLast->setVisible(j.blnScored);
    rec = j.NewRecord;
}

void frmArena::ReadyArena(int16_t intStatus) {
    const QList<QWidget*> play = {imgTile(0), imgTile(1), lblImage, lblShowScore, lblSound, lblStrategy,
                                  hsbSpeed,   shpSpeed,   lblVeil};
    if (intStatus == 1) {
        for (QWidget* w : play) w->show();
        picFunPears->hide();
        picFunPears->setEnabled(false);
        tmrWinner->SetEnabled(false);
        lblWinner->hide();
        shpWinner->hide();
        lblScoreThis->hide();
        lblScoreHigh->hide();
        lblScoreLast->hide();
    } else if (intStatus == 0) {
        for (QWidget* w : play) w->hide();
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
    const int16_t frame = st.intWinnerFrame;
    if (frame < 0 || frame > 3) return;
    picFunPears->SetPicture(LoadAssetPicture(QString::fromLatin1(Frames[frame])));
    st.intWinnerFrame = static_cast<int16_t>((frame + 1) % 4);
}

void frmArena::picFunPears_Click() { NewGame(); }
