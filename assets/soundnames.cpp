#include "assets/soundnames.h"

#include <QHash>

namespace {

// One row per sound of the Sounds set. The two sounds of a type differ as the player hears them:
// a note and the same note higher, a chord on C and on G, a beat on two drum kits.
struct SoundRow {
    const char* Wave;
    const char* Spoken;
};

constexpr SoundRow SoundNames[] = {
    {"WAV1001", "the note A"},
    {"WAV1002", "the note A, higher"},
    {"WAV1003", "the note D"},
    {"WAV1004", "the note D, higher"},
    {"WAV1005", "the note F"},
    {"WAV1006", "the note F, higher"},
    {"WAV1007", "C major chord"},
    {"WAV1008", "G major chord"},
    {"WAV1009", "C minor chord"},
    {"WAV1010", "G minor chord"},
    {"WAV1011", "a two-four beat"},
    {"WAV1012", "a two-four beat, other drums"},
    {"WAV1013", "a waltz beat"},
    {"WAV1014", "a waltz beat, other drums"},
    {"WAV1015", "a rock beat"},
    {"WAV1016", "a rock beat, other drums"},
    {"WAV1017", "a samba beat"},
    {"WAV1018", "a samba beat, other drums"},
    {"WAV1019", "the note B"},
    {"WAV1020", "the note B, higher"},
    {"WAV1021", "the note C"},
    {"WAV1022", "the note C, higher"},
    {"WAV1023", "the note E"},
    {"WAV1024", "the note E, higher"},
    {"WAV1025", "the note G"},
    {"WAV1026", "the note G, higher"},
    {"WAV1027", "C sixth chord"},
    {"WAV1028", "G sixth chord"},
    {"WAV1029", "C minor sixth chord"},
    {"WAV1030", "G minor sixth chord"},
    {"WAV1031", "C major seventh chord"},
    {"WAV1032", "G major seventh chord"},
    {"WAV1033", "G minor seventh chord"},
    {"WAV1034", "C minor seventh chord"},
    {"WAV1035", "a four-four beat"},
    {"WAV1036", "a four-four beat, other drums"},
    {"WAV1037", "a six-eight beat"},
    {"WAV1038", "a six-eight beat, other drums"},
    {"WAV1039", "a disco beat"},
    {"WAV1040", "a disco beat, other drums"},
    {"WAV1041", "a short waltz beat"},
    {"WAV1042", "a short waltz beat, other drums"},
    {"WAV1043", "a bossa nova beat"},
    {"WAV1044", "a bossa nova beat, other drums"},
};

} // namespace

QString SoundSpokenName(const QString& name) {
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        for (const SoundRow& row : SoundNames) t.insert(QString::fromLatin1(row.Wave), QString::fromLatin1(row.Spoken));
        return t;
    }();
    return table.value(name.toUpper());
}
