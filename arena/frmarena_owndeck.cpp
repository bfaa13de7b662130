#include "arena/frmarena.h"

#include "assets/catalogue.h"
#include "model/rules.h"
#include "services/sound.h"

#include <QAction>
#include <QTimer>

namespace {

constexpr int16_t ImageTens = 10;

} // namespace

void frmArena::UseOwnDeck(std::shared_ptr<const OwnDeck> deck) {
    if (!deck) {
        if (!ownDeck) return;
        LeaveOwnDeck();
        NewGame();
        return;
    }
    ownDeck = std::move(deck);
    const OwnSet& set = ownDeck->Set();
    // A set is played at a strategy and level it can fill: Type Match on a set of single cards goes
    // back to Direct, and a level with more pairs than the set holds down to the largest it fills.
    QString notice = OwnStrategyRefusal(set, ThisGame.Strategy);
    if (!notice.isEmpty()) {
        ThisGame.Strategy = Code(MatchStrategy::Direct);
        ShowChoice(static_cast<int16_t>(40 + ThisGame.Strategy));
    }
    if (LevelOf(ThisGame.Level).Known && OwnPairsStillNeeded(set, ThisGame.Level) > 0) {
        const QString refusal = OwnDealRefusal(set, ThisGame.Level, ThisGame.Strategy);
        notice = notice.isEmpty() ? refusal : notice + QLatin1Char(' ') + refusal;
        while (ThisGame.Level > Code(GameLevel::One) && OwnPairsStillNeeded(set, ThisGame.Level) > 0) --ThisGame.Level;
        ShowChoice(static_cast<int16_t>(20 + ThisGame.Level));
    }
    ShowOwnDeckChoice();
    NewGame();
    if (!notice.isEmpty()) ShowNotice(notice);
}

// The built-in image set takes the own set's place again, under the icons and in the title bar.
void frmArena::LeaveOwnDeck() {
    ownDeck.reset();
    setWindowTitle(QStringLiteral("Twindle"));
    imgChosen(0)->show();
    ShowChoice(static_cast<int16_t>(ImageTens + ThisGame.Image));
}

// A set that has gone since it was chosen is not dealt: the built-in set is, and the player is told why.
void frmArena::DropLostOwnDeck() {
    if (!ownDeck) return;
    const QString why = ownDeck->WhyNotDealt();
    if (why.isEmpty()) return;
    LeaveOwnDeck();
    ShowNotice(why);
}

// The own set stands in the image set's place: its name under the icons and in the title bar, and
// no built-in icon or menu item marked as chosen.
void frmArena::ShowOwnDeckChoice() {
    const QString name = ownDeck->Set().Name;
    SetChecks({11, 12, 13, 14, 15}, 0);
    imgChosen(0)->hide();
    // A set's name is longer than a built-in set's word: its caption takes the status line's
    // empty start as well, and is cut with "…" only where even that is too short.
    lblImage->SetTwips(OwnSetCaptionPlace);
    lblImage->SetCaption(name);
    setWindowTitle(QStringLiteral("Twindle - %1").arg(name));
    emit ChoiceChanged(ImageTens);
}

// A level or strategy the own set cannot fill is not played: the notice says what it still needs.
bool frmArena::RefusedByOwnDeck(int16_t level, int16_t strategy) {
    if (!ownDeck) return false;
    const QString refusal = OwnDealRefusal(ownDeck->Set(), level, strategy);
    if (refusal.isEmpty()) return false;
    ShowNotice(refusal);
    return true;
}

// A notice that comes before the window is shown (a set kept from the last run has gone) waits
// until the window is up, so that the pop-up stands beside it.
void frmArena::ShowNotice(const QString& text) {
    if (isVisible()) {
        ShowHelpText(text);
        return;
    }
    QTimer::singleShot(0, this, [this, text] { ShowHelpText(text); });
}

QImage frmArena::FacePicture(const Tile& tile) const {
    return ownDeck ? ownDeck->Face(tile) : LoadAssetPicture(tile.PictureName);
}

// An own sound card sounds once at each reveal, whatever the sound option, as a Sounds tile does: it is
// told apart by ear.
void frmArena::PlayFaceSound(const Tile& tile, int times) {
    if (!ownDeck) {
        for (int i = 0; i < times; ++i) PlaySound(tile.SoundName);
        return;
    }
    const QString file = ownDeck->SoundFile(tile);
    if (file.isEmpty() || times == 0) return;
    PlaySound(file);
}
