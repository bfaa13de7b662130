#pragma once

#include "model/players.h"

#include <QPixmap>
#include <QStringList>

// A player's token as drawn: the picture on a rounded square of the player's colour.
QPixmap TokenPixmap(const Player& player, int size);
QPixmap TokenPixmap(const QString& colour, const QString& picture, int size);
// The pictures a token may show, in the order the Players dialog offers them.
const QStringList& TokenPictures();
