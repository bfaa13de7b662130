// The printing room reaches the window through its seam: this builds.
#include "arena/roomhost.h"
#include "printing/printingroom.h"

const OwnDeck* PrintingSeamProbe(const RoomHost& host) { return host.OwnDeckInUse(); }
