#include "app/rooms.h"

#include "access/screenreaderview.h"
#include "arena/frmarena.h"

void AttachRooms(frmArena& arena) { new ScreenReaderView(&arena); }
