// A room reaches the window through its seam: this builds.
#include "arena/roomhost.h"

const Game& SeamProbe(const RoomHost& host) { return host.GameInPlay(); }
