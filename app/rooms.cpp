#include "app/rooms.h"

#include "access/screenreaderview.h"
#include "arena/frmarena.h"
#include "ownsets/ownsetsroom.h"
#include "progress/progressroom.h"

void AttachRooms(frmArena& arena) {
    new ScreenReaderView(&arena);
    new OwnSetsRoom(&arena);
    new ProgressRoom(&arena);
}
