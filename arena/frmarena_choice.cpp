#include "frmarena.h"

#include <QAction>

namespace {

// What ShowChoice shows for each code of the image set, level and strategy groups.
struct ChoiceRow {
    int16_t Code;
    const char* Caption;   // of the group's status label; nullptr for none
    int16_t Icon;          // index of the icon the marker moves under; -1 hides the marker
};
constexpr ChoiceRow ImageChoices[] = {
    {11, "Alphabet", 0}, {12, "Math", 1}, {13, "Patterns", 2}, {14, "Pictures", 3}, {15, "Sound", 4},
};
constexpr ChoiceRow LevelChoices[] = {{21, nullptr, 0}, {22, nullptr, 1}, {23, nullptr, -1}};
constexpr ChoiceRow StrategyChoices[] = {{41, "Direct", 0}, {42, "Type", 1}};

template <size_t N>
const ChoiceRow* Find(const ChoiceRow (&rows)[N], int16_t code) {
    for (const ChoiceRow& r : rows)
        if (r.Code == code) return &r;
    return nullptr;
}

} // namespace

void frmArena::SetChecks(std::initializer_list<int16_t> group, int16_t chosen) {
    for (const int16_t number : group)
        if (QAction* a = MenuItem(number)) a->setChecked(number == chosen);
}

void frmArena::ShowChoice(int16_t code) {
    if (const ChoiceRow* r = Find(ImageChoices, code)) {
        SetChecks({11, 12, 13, 14, 15}, code);
        lblImage->SetCaption(QString::fromLatin1(r->Caption));
        imgChosen(0)->SetLeft(imgImage(r->Icon)->Left());
    } else if (const ChoiceRow* r = Find(LevelChoices, code)) {
        SetChecks({21, 22, 23}, code);
        if (r->Icon < 0) {
            imgChosen(1)->hide();
        } else {
            imgChosen(1)->SetLeft(imgLevel(r->Icon)->Left());
            imgChosen(1)->show();
        }
    } else if (code == 32) {
        MenuItem(32)->setChecked(ThisGame.ShowScore);
        lblShowScore->SetCaption(ThisGame.ShowScore ? QStringLiteral("Scoring") : QStringLiteral("Not Scoring"));
    } else if (code == 33) {
        MenuItem(33)->setChecked(ThisGame.Sound);
        lblSound->SetCaption(ThisGame.Sound ? QStringLiteral("Sound On") : QStringLiteral("Silent"));
        imgChosen(2)->SetLeft(imgSound(ThisGame.Sound ? 0 : 1)->Left());
    } else if (const ChoiceRow* r = Find(StrategyChoices, code)) {
        SetChecks({41, 42}, code);
        lblStrategy->SetCaption(QString::fromLatin1(r->Caption));
        imgChosen(3)->SetLeft(imgStrategy(r->Icon)->Left());
    }
    SpeakChanges();
}

void frmArena::ChooseImage(int16_t image) {
    ThisGame.Image = image;
    ShowChoice(static_cast<int16_t>(10 + image));
    NewGame();
}

void frmArena::ChooseLevel(int16_t level) {
    ThisGame.Level = level;
    ShowChoice(static_cast<int16_t>(20 + level));
    // Level One is never scored when it is chosen.
    if (level == 1 && ThisGame.ShowScore) {
        ThisGame.ShowScore = false;
        ShowChoice(32);
    }
    NewGame();
}

void frmArena::ChooseStrategy(int16_t strategy) {
    ThisGame.Strategy = strategy;
    ShowChoice(static_cast<int16_t>(40 + strategy));
    NewGame();
}

void frmArena::ToggleScore() {
    if (ThisGame.Level == 1) {
        ShowHelp(63);
        return;
    }
    ThisGame.ShowScore = !ThisGame.ShowScore;
    ShowChoice(32);
    NewGame();
}

// Sound never starts a new game; Pictures, and Patterns above Level One, have nothing to play.
void frmArena::ToggleSound() {
    ThisGame.Sound = !ThisGame.Sound;
    ShowChoice(33);
    if (ThisGame.Sound && (ThisGame.Image == 4 || (ThisGame.Image == 3 && (ThisGame.Level == 2 || ThisGame.Level == 3))))
        ShowHelp(61);
}

void frmArena::mnuImgAlpha_Click() { ChooseImage(1); }
void frmArena::mnuImgMath_Click() { ChooseImage(2); }
void frmArena::mnuImgPatt_Click() { ChooseImage(3); }
void frmArena::mnuImgPict_Click() { ChooseImage(4); }
void frmArena::mnuImgSnd_Click() { ChooseImage(5); }
void frmArena::mnuLevel1_Click() { ChooseLevel(1); }
void frmArena::mnuLevel2_Click() { ChooseLevel(2); }
void frmArena::mnuLevel3_Click() { ChooseLevel(3); }
void frmArena::mnuOptShwScr_Click() { ToggleScore(); }
void frmArena::mnuOptSound_Click() { ToggleSound(); }
void frmArena::mnuStratDirect_Click() { ChooseStrategy(1); }
void frmArena::mnuStratType_Click() { ChooseStrategy(2); }

void frmArena::imgImage_Click(int16_t index) {
    if (index >= 0 && index <= 4) ChooseImage(static_cast<int16_t>(index + 1));
}

void frmArena::imgLevel_Click(int16_t index) {
    if (index == 0 || index == 1) ChooseLevel(static_cast<int16_t>(index + 1));
}

void frmArena::imgSound_Click(int16_t index) {
    if (index == 0 || index == 1) ToggleSound();
}

void frmArena::imgStrategy_Click(int16_t index) {
    if (index == 0 || index == 1) ChooseStrategy(static_cast<int16_t>(index + 1));
}

void frmArena::hsbSpeed_Change() {
    ThisGame.Speed = hsbSpeed->Value();
    FocusBoard();
}
