#pragma once

#include <QFont>
#include <QString>

// The faces of the window design mapped to faces that Debian ships, at a size in points taken
// at 96 dots per inch, so that captions fit their controls on any screen.
QFont DesignFont(const QString& face, double points, bool bold = false);
// The font of the labels that name none.
QFont DefaultDesignFont();
