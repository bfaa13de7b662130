#include "arena/frmarena.h"

#include "arena/frmhelp.h"
#include "model/rounding.h"

#include <algorithm>

void frmArena::mnuHelp_Click(int16_t topic) { ShowHelp(topic); }

QPoint frmArena::HelpPlacement(int top, int left, int height, int width) {
    const int16_t intTop = RoundToInt16(top + height * 0.05);
    const int16_t intLeft = RoundToInt16(left + width * 0.6);
    return {intLeft, intTop};
}

// A topic from 50 to 99 is a help text; anything else is a tile control asking for its type.
// Once the window has closed no pop-up opens: an action that still arrives (a screen reader's, queued
// behind the close) would otherwise leave a window on the screen that keeps the program alive.
void frmArena::ShowHelp(int16_t topic) {
    if (blnClosed) return;
    QString text;
    if (topic >= 50 && topic <= 99) {
        text = ThisGame.Help(topic);
    } else {
        const std::optional<int32_t> type = board.TypeTopic(topic);
        if (!type) return;
        const Tile* dealt = ThisGame.Tiles.Item(topic + 1);
        text = ownDeck ? (dealt ? ownDeck->Description(*dealt) : QString()) : ThisGame.Help(*type);
        if (ownDeck && text.isEmpty()) return;
    }
    ShowHelpText(text);
}

void frmArena::ShowHelpText(const QString& text) {
    if (blnClosed) return;
    const QRect outer = OuterRect();
    QPoint place = HelpPlacement(PixelsToTwips(outer.top()), PixelsToTwips(outer.left()),
                                 PixelsToTwips(outer.height()), PixelsToTwips(outer.width()));
    if (!frmHelpWindow || frmHelpWindow->Unloading()) {
        frmHelpWindow = new frmHelp(this, client->Map());
        connect(frmHelpWindow, &QObject::destroyed, this, &frmArena::HelpClosed);
    }
    // On a screen too small for the whole design the window fills the screen, and the pop-up would
    // run off its right edge: it is moved in just far enough to be read whole.
    if (!client->Map().Whole()) {
        const QRect area = ScreenArea();
        const QSize size = frmHelpWindow->size();
        place.setX(std::min<int>(place.x(), PixelsToTwips(area.right() + 1 - size.width())));
        place.setY(std::min<int>(place.y(), PixelsToTwips(area.bottom() + 1 - size.height())));
    }
    frmHelpWindow->ShowMsg(text, static_cast<int16_t>(place.y()), static_cast<int16_t>(place.x()));
    emit HelpOpened();
}
