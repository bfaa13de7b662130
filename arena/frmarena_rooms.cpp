// The window as the rooms see it: named menu places, the facts they read back.
#include "arena/frmarena.h"

#include "arena/controls/shapecontrol.h"

#include <QMenu>

#include <algorithm>
#include <climits>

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

// A rectangle of that colour behind the tiles and a little beyond them, so that it shows as a frame
// around the board; it follows the tiles of the level in play each time it is set.
void frmArena::FrameBoard(std::optional<QColor> colour) {
    if (!colour) {
        if (shpBoardFrame) shpBoardFrame->hide();
        return;
    }
    if (!shpBoardFrame) {
        shpBoardFrame = new ShapeControl(client, QStringLiteral("shpBoardFrame"), ShapeControl::Kind::Rectangle);
        shpBoardFrame->SetOutlined(false);
        shpBoardFrame->SetOpaque(true);
    }
    constexpr int Margin = 90;
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (int i = 0; i < ThisGame.Tiles.Count(ThisGame.Level); ++i) {
        const TwipsRect& r = imgTile(static_cast<int16_t>(i))->Twips();
        left = std::min(left, r.Left);
        top = std::min(top, r.Top);
        right = std::max(right, r.Left + r.Width);
        bottom = std::max(bottom, r.Top + r.Height);
    }
    if (left > right) return;
    shpBoardFrame->SetTwips({left - Margin, top - Margin, right - left + 2 * Margin, bottom - top + 2 * Margin});
    shpBoardFrame->SetBackColor(BgrFromColour(*colour));
    shpBoardFrame->lower();
    shpBoardFrame->show();
}
