#pragma once

#include <QImage>
#include <QString>

// Photos in HEIF form (HEIC from a phone's camera, and AVIF), read through libheif: the primary
// image of the file, turned and mirrored as the file says, with its transparency.

// Whether the file's first bytes are a HEIF file's (so that a photo renamed .jpg still reads).
bool LooksLikeHeif(const QString& path);

struct HeifPicture {
    QImage image;  // null when it could not be read
    QString why;   // why not, as words that follow the file's name
};

// Reads the file's primary image; one that claims more than `maxPixels` is refused before it is
// decoded. The image is scaled down so that its shorter side is at most `shortSide`.
HeifPicture ReadHeifPicture(const QString& path, qint64 maxPixels, int shortSide);
