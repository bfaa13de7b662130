#pragma once

#include <QString>

// A .twindle file: one set as a zip archive, its manifest and card files side by side (docs/own-sets.md).

// Writes the set in folderPath to archivePath, replacing that file only once it is whole.
// Returns why it could not, for the player; empty when done.
QString ExportOwnSet(const QString& folderPath, const QString& archivePath);

struct ImportResult {
    QString Folder; // the new set's folder under the root; empty when refused
    QString Error;  // why the file was refused, for the player
};

// Reads an untrusted .twindle file into a new folder under root, all or nothing: every entry is
// measured before anything is unpacked, unpacked into a staging folder beside the sets, checked
// card by card, and renamed into place only when all of it is good.
ImportResult ImportOwnSet(const QString& archivePath, const QString& root);
