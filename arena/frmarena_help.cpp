#include "frmarena.h"

#include "frmhelp.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Nearest integer, halves to the even one, narrowed to 16 bits on purpose.
int16_t RoundToInt16(double x) {
    const double r = std::nearbyint(x);
    return static_cast<int16_t>(std::clamp(r, double(std::numeric_limits<int16_t>::min()),
                                           double(std::numeric_limits<int16_t>::max())));
}

} // namespace

void frmArena::mnuHelp_Click(int16_t topic) { ShowHelp(topic); }

QPoint frmArena::HelpPlacement(int top, int left, int height, int width) {
    const int16_t intTop = RoundToInt16(top + height * 0.05);
    const int16_t intLeft = RoundToInt16(left + width * 0.6);
    return {intLeft, intTop};
}

// A topic from 50 to 99 is a help text; anything else is a tile control asking for its type.
void frmArena::ShowHelp(int16_t topic) {
    QString text;
    if (topic >= 50 && topic <= 99) {
        text = ThisGame.Help(topic);
    } else {
        if (ThisGame.Strategy != 2) return;
        const ImageControl* tile = TileImage(topic);
        if (!tile || tile->Tag().isEmpty() || tile->Tag() == QStringLiteral("0")) return;
        const Tile* dealt = ThisGame.Tiles.Item(int32_t{topic} + 1);
        if (!dealt) return;
        text = ThisGame.Help(dealt->MatchKey);
    }
    const QRect outer = OuterRect();
    const QPoint place = HelpPlacement(PixelsToTwips(outer.top()), PixelsToTwips(outer.left()),
                                       PixelsToTwips(outer.height()), PixelsToTwips(outer.width()));
    if (!frmHelpWindow || frmHelpWindow->Unloading()) frmHelpWindow = new frmHelp(this);
    frmHelpWindow->ShowMsg(text, static_cast<int16_t>(place.y()), static_cast<int16_t>(place.x()));
}
