#pragma once

#include "model/ownset.h"
#include "sets/limits.h"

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

// Why text cannot be that text of a set (what names it for the player, as "Pair 2's
// description"): empty where it may not be, spaces at its ends, a control character, or longer
// than limit in characters, code points or UTF-8 bytes. Empty when it can. Every text of a set is
// checked by this at import, when the set is read from disk, and in the editor.
QString CheckSetText(const QString& text, const QString& what, const OwnSetLimits::TextLimit& limit, bool mayBeEmpty);

// Whether text is within limit counted every way; what the editor's fields take.
bool FitsTextLimit(const QString& text, const OwnSetLimits::TextLimit& limit);

// A spoken name from a file name: "granny_smith-2.jpg" gives "granny smith 2".
QString CleanCardName(const QString& fileName);

// Whether text is a card's file stem: lower-case letters, digits, '-' and '_', up to 32.
bool IsCardStem(const QString& text);
