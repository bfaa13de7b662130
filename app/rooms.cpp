#include "app/rooms.h"

#include "access/screenreaderview.h"
#include "arena/frmarena.h"
#include "ownsets/ownsetsroom.h"
#include "players/playersroom.h"

void AttachRooms(frmArena& arena) {
    new ScreenReaderView(&arena);
    new OwnSetsRoom(&arena);
    new PlayersRoom(&arena);
}
