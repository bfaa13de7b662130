// The speaking room reaching into the players' room: the build must refuse the include.
#include "players/playersroom.h"
