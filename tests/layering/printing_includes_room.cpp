// The printing room reaching into the own-sets room: the build must refuse the include.
#include "ownsets/ownsetsroom.h"
