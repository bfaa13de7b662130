#pragma once

#include "sets/limits.h"

class QLineEdit;

// Lets field take only what a set's text of that limit may hold, counted as the manifest's reader
// counts it (characters, code points and UTF-8 bytes): typing or pasting past it is refused.
void LimitTextField(QLineEdit* field, const OwnSetLimits::TextLimit& limit);
