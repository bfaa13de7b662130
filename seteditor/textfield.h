#pragma once

#include "sets/limits.h"

class QLabel;
class QLineEdit;

// Lets field take only what a set's text of that limit may hold, counted as the manifest's reader
// counts it (characters, code points and UTF-8 bytes): typing or pasting past it is refused. The
// note it returns, for the caller to place under the field, shows while the text is as long as it
// can be or more was refused, and the field's description tells the screen reader the same.
QLabel* LimitTextField(QLineEdit* field, const OwnSetLimits::TextLimit& limit);
