// The printing room reaching past the seam into the window's form: the build must refuse the include.
#include "arena/frmarena.h"
