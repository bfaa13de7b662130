/*
 * Supplies the InPlay asset picture, and an empty picture for matched tiles.
 */
#include "model/game.h"

#include "assets/catalogue.h"

QImage Game::PictureInPlay() const { return LoadAssetPicture(QStringLiteral("InPlay")); }
QImage Game::PictureMatched() const { return QImage(); }
