#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// The built-in pictures and sounds, found by name without regard to case. Bitmaps and WAVE
// data have separate names: "pic101" is no WAVE, "wav101" no picture.

// A new picture of the bitmap with that name; an empty picture for an unknown name.
QImage LoadAssetPicture(const QString& name);
// A new copy of the whole WAVE file image with that name; empty bytes for an unknown name.
QByteArray LoadAssetWave(const QString& name);

// A picture of the window design (icons, markers, the pop-up's picture, the program icon), by the
// file name under assets/window/ without its extension, e.g. "imgSound0", "imgChosen", "twindle".
// Window pictures that equal catalogue bitmaps are stored once, as catalogue bitmaps.
QImage LoadWindowPicture(const QString& name);
