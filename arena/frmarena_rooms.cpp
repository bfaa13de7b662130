// The window as the rooms see it: named menu places, the facts they read back.
#include "arena/frmarena.h"

#include <QMenu>

namespace {

// Each place: the menu on the bar that holds it, and the item it stays before (0: the menu's end).
struct PlaceRow {
    RoomHost::MenuPlace Place;
    int16_t Menu;
    int16_t Before;
};
constexpr PlaceRow Places[] = {
    {RoomHost::MenuPlace::GameCommands, 0, 2},
    {RoomHost::MenuPlace::Options, 30, 34},
    {RoomHost::MenuPlace::ImageSets, 10, 0},
    {RoomHost::MenuPlace::HelpCommands, 50, 58},
};

const PlaceRow& RowOf(RoomHost::MenuPlace place) {
    for (const PlaceRow& row : Places)
        if (row.Place == place) return row;
    Q_UNREACHABLE();
}

} // namespace

QMenu* frmArena::MenuHolding(MenuPlace place) const { return Menu(RowOf(place).Menu); }

void frmArena::AddMenuItem(MenuPlace place, QAction* item) {
    const PlaceRow& row = RowOf(place);
    QMenu* menu = Menu(row.Menu);
    if (!menu) return;
    if (row.Before)
        menu->insertAction(MenuItem(row.Before), item);
    else
        menu->addAction(item);
}

QMenu* frmArena::AddSubmenu(MenuPlace place, const QString& caption) {
    const PlaceRow& row = RowOf(place);
    QMenu* holder = Menu(row.Menu);
    auto* menu = new QMenu(caption, holder);
    menu->setFont(holder->font());
    if (row.Before)
        holder->insertMenu(MenuItem(row.Before), menu);
    else
        holder->addMenu(menu);
    return menu;
}

QAction* frmArena::LevelItem(GameLevel level) const { return MenuItem(int16_t(20 + Code(level))); }
QAction* frmArena::ScanningItem() const { return MenuItem(34); }

QList<ImageControl*> frmArena::ChoiceIcons() const {
    return {imgImage(0),    imgImage(1),    imgImage(2),  imgImage(3),  imgImage(4),     imgLevel(0),
            imgLevel(1),    imgSound(0),    imgSound(1),  imgStrategy(0), imgStrategy(1), imgPreview(7)};
}

const LabelControl* frmArena::ShownLabel(Shown which) const {
    switch (which) {
    case Shown::Verdict: return lblWinner;
    case Shown::ScoreThis: return lblScoreThis;
    case Shown::ScoreHigh: return lblScoreHigh;
    case Shown::ScoreLast: return lblScoreLast;
    case Shown::ImageCaption: return lblImage;
    }
    return nullptr;
}
