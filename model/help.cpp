#include "game.h"

// Stand-in: the help catalogue is not written yet.
QString Game::Help(int32_t) const { return QStringLiteral("\rSorry.  No help is available on this topic."); }
