#include "arena/frmarena.h"

#include "arena/choiceviews.h"
#include "model/choices.h"
#include "model/rules.h"

#include <QAction>

namespace {

// The menu items of each choice group; a choice code is its group's tens plus the value.
constexpr int16_t ImageTens = 10;
constexpr int16_t LevelTens = 20;
constexpr int16_t StrategyTens = 40;
// These two are whole codes, not tens: scoring and sound are on or off, so there is no value to
// add.
constexpr int16_t ScoringCode = 32;
constexpr int16_t SoundCode = 33;

int16_t ChoiceOf(int16_t tens, int16_t value) { return static_cast<int16_t>(tens + value); }

} // namespace

// Checks the chosen item and unchecks the rest of its group. A number without a menu item is
// passed over.
void frmArena::SetChecks(std::initializer_list<int16_t> group, int16_t chosen) {
    for (const int16_t number : group)
        if (QAction* a = MenuItem(number)) a->setChecked(number == chosen);
}

void frmArena::ShowChoice(int16_t code) {
    const int16_t value = static_cast<int16_t>(code % 10);
    const int16_t tens = static_cast<int16_t>(code - value);
    const ChoiceRow* choice = ChoiceOfCode(code);
    const ChoiceView* view = ChoiceViewOf(code);
    if (choice && view && tens == ImageTens) {
        SetChecks({11, 12, 13, 14, 15}, code);
        Q_ASSERT(imgImage(view->Icon));
        lblImage->SetTwips(ImageCaptionPlace);
        lblImage->SetCaption(QString::fromLatin1(choice->Label));
        imgChosen(0)->SetLeft(imgImage(view->Icon)->Left());
    } else if (choice && view && tens == LevelTens) {
        SetChecks({21, 22, 23}, code);
        if (view->Icon < 0) {
            imgChosen(1)->hide();
        } else {
            imgChosen(1)->SetLeft(imgLevel(view->Icon)->Left());
            imgChosen(1)->show();
        }
    } else if (code == ScoringCode) {
        MenuItem(ScoringCode)->setChecked(ThisGame.ShowScore);
        lblShowScore->SetCaption(QString::fromLatin1(ScoringChoice(ThisGame.ShowScore).Label));
    } else if (code == SoundCode) {
        MenuItem(SoundCode)->setChecked(ThisGame.Sound);
        lblSound->SetCaption(QString::fromLatin1(SoundChoice(ThisGame.Sound).Label));
        imgChosen(2)->SetLeft(imgSound(SoundIcon(ThisGame.Sound))->Left());
    } else if (choice && view && tens == StrategyTens) {
        SetChecks({41, 42}, code);
        lblStrategy->SetCaption(QString::fromLatin1(choice->Label));
        imgChosen(3)->SetLeft(imgStrategy(view->Icon)->Left());
    }
    emit ChoiceChanged(code);
}

void frmArena::ChooseImage(ImageSet image) {
    ThisGame.Image = Code(image);
    // A built-in set chosen again leaves the own set.
    if (ownDeck) {
        // The own set has to go before NewGame runs, and the title and the image marker return to
        // their built-in state with it.
        ownDeck.reset();
        setWindowTitle(QStringLiteral("Twindle"));
        imgChosen(0)->show();
    }
    ShowChoice(ChoiceOf(ImageTens, ThisGame.Image));
    NewGame();
}

void frmArena::ChooseLevel(GameLevel level) {
    // The wanted level is tested with the current strategy before anything is stored, so a refusal
    // leaves the settings, the panel and the running game as they were.
    if (RefusedByOwnDeck(Code(level), ThisGame.Strategy)) return;
    ThisGame.Level = Code(level);
    ShowChoice(ChoiceOf(LevelTens, ThisGame.Level));
    // A level that is never scored turns scoring off when it is chosen.
    if (!LevelOf(ThisGame.Level).Scored && ThisGame.ShowScore) {
        // Scoring gets its own ShowChoice call, so listeners receive ChoiceChanged twice here:
        // first the level's code, then 32.
        ThisGame.ShowScore = false;
        ShowChoice(ScoringCode);
    }
    NewGame();
}

void frmArena::ChooseStrategy(MatchStrategy strategy) {
    if (RefusedByOwnDeck(ThisGame.Level, Code(strategy))) return;
    ThisGame.Strategy = Code(strategy);
    ShowChoice(ChoiceOf(StrategyTens, ThisGame.Strategy));
    NewGame();
}

void frmArena::ToggleScore() {
    // An unscored level keeps scoring off: the player gets a help text and the current game goes
    // on.
    if (!LevelOf(ThisGame.Level).Scored) {
        ShowHelp(Code(HelpTopic::LevelOneUnscored));
        return;
    }
    ThisGame.ShowScore = !ThisGame.ShowScore;
    ShowChoice(ScoringCode);
    NewGame();
}

// Sound never starts a new game; some games have nothing to play, and a notice says so.
void frmArena::ToggleSound() {
    ThisGame.Sound = !ThisGame.Sound;
    ShowChoice(SoundCode);
    if (ThisGame.Sound && !ownDeck && NoSoundsToHear(ThisGame.Image, ThisGame.Level)) ShowHelp(Code(HelpTopic::NoSounds));
}

void frmArena::mnuImgAlpha_Click() { ChooseImage(ImageSet::Alphabet); }
void frmArena::mnuImgMath_Click() { ChooseImage(ImageSet::Math); }
void frmArena::mnuImgPatt_Click() { ChooseImage(ImageSet::Patterns); }
void frmArena::mnuImgPict_Click() { ChooseImage(ImageSet::Pictures); }
void frmArena::mnuImgSnd_Click() { ChooseImage(ImageSet::Sounds); }
void frmArena::mnuLevel1_Click() { ChooseLevel(GameLevel::One); }
void frmArena::mnuLevel2_Click() { ChooseLevel(GameLevel::Two); }
void frmArena::mnuLevel3_Click() { ChooseLevel(GameLevel::Three); }
void frmArena::mnuOptShwScr_Click() { ToggleScore(); }
void frmArena::mnuOptSound_Click() { ToggleSound(); }

// Switch Scanning's check mark is the choice; the part of the program that scans follows it.
void frmArena::mnuOptScan_Click() {
    if (QAction* a = MenuItem(34)) a->setChecked(!a->isChecked());
}
void frmArena::mnuStratDirect_Click() { ChooseStrategy(MatchStrategy::Direct); }
void frmArena::mnuStratType_Click() { ChooseStrategy(MatchStrategy::Type); }

// The icons stand in the order of the codes: icon i chooses the value i + 1.
void frmArena::imgImage_Click(int16_t index) {
    // The range check keeps the cast within the known sets: index 4 gives 5, the last one.
    if (index >= 0 && index <= 4) ChooseImage(static_cast<ImageSet>(index + 1));
}

void frmArena::imgLevel_Click(int16_t index) {
    // Only two levels have an icon here; the third is chosen from the menu.
    if (index == 0 || index == 1) ChooseLevel(static_cast<GameLevel>(index + 1));
}

void frmArena::imgSound_Click(int16_t index) {
    if (index == 0 || index == 1) ToggleSound();
}

void frmArena::imgStrategy_Click(int16_t index) {
    if (index == 0 || index == 1) ChooseStrategy(static_cast<MatchStrategy>(index + 1));
}

void frmArena::hsbSpeed_Change() {
    // The game goes on at the new speed; a running scan takes it up at its next tick. The 0 sent
    // below belongs to no choice group.
    ThisGame.Speed = hsbSpeed->Value();
    emit ChoiceChanged(0);
}
