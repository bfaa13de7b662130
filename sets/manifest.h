#pragma once

#include "model/ownset.h"

#include <QByteArray>
#include <QString>
#include <optional>

// The file that describes an own set in its folder, manifest.json: its format is in docs/own-sets.md.
inline constexpr char OwnManifestFile[] = "manifest.json";
inline constexpr int OwnManifestVersion = 1;

struct ManifestRead {
    std::optional<OwnSet> Set;
    QString Error; // why the manifest cannot be used, for the player; empty when Set holds it
};

// The set a manifest describes, with every default filled in; a clear reason for anything else.
ManifestRead ReadManifest(const QByteArray& bytes);

// The manifest of a set that ReadManifest accepts, laid out the same way every time.
QByteArray WriteManifest(const OwnSet& set);

// The problem with a set that the reader would refuse; empty for a good one.
QString CheckOwnSet(const OwnSet& set);

// A spoken name from a file name: "granny_smith-2.jpg" gives "granny smith 2".
QString CleanCardName(const QString& fileName);

// Whether text is a card's file stem: lower-case letters, digits, '-' and '_', up to 32.
bool IsCardStem(const QString& text);
