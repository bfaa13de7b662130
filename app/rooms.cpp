#include "app/rooms.h"

#include "access/keyboardplay.h"
#include "access/screenreaderview.h"
#include "access/switchscan.h"
#include "arena/frmarena.h"
#include "ownsets/ownsetsroom.h"
#include "players/playersroom.h"

// Switch scanning comes before every other part that keeps a setting, so that its key follows the
// window's own in the settings file.
void AttachRooms(frmArena& arena) {
    auto* keys = new KeyboardPlay(&arena);
    new SwitchScan(&arena, *keys);
    new ScreenReaderView(&arena, *keys);
    new OwnSetsRoom(&arena);
    new PlayersRoom(&arena);
}
