#include "seteditor/setdraft.h"

#include "seteditor/spokenname.h"
#include "sets/cards.h"
#include "sets/limits.h"
#include "sets/manifest.h"
#include "sets/setfolder.h"
#include "sets/setslog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>

namespace {

using namespace OwnSetLimits;

// A file stem for a new card, from its spoken name, that no other card of the set has.
QString FreeStem(const QString& name, QSet<QString>& taken) {
    // Decomposing splits an accented letter into letter and mark, and each run of other
    // characters, marks included, becomes one hyphen: "Café au lait" gives "cafe-au-lait", "Élan"
    // gives "e-lan".
    QString base = name.normalized(QString::NormalizationForm_KD).toLower();
    base.replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("-"));
    // Leaves room for a number as long as "-999". The hyphens are trimmed after the cut because
    // the cut may leave one at the end.
    base = base.left(MaxStem - 4);
    while (base.startsWith(QLatin1Char('-'))) base.remove(0, 1);
    while (base.endsWith(QLatin1Char('-'))) base.chop(1);
    // A name without a Latin letter or digit ends up here.
    if (base.isEmpty()) base = QStringLiteral("card");
    QString stem = base;
    // With "dog" taken the next card gets "dog-2", then "dog-3". The stem is added to the caller's
    // set, so the next call sees it.
    for (int n = 2; taken.contains(stem); ++n) stem = QStringLiteral("%1-%2").arg(base).arg(n);
    taken.insert(stem);
    return stem;
}

// A sound has one file, a picture one for each tile size. The order does not depend on the stem,
// which lets CopyFiles match two lists by index. Words have no files, and callers must leave them
// out.
QStringList FilesOf(OwnCardKind kind, const QString& stem) {
    QStringList files;
    if (kind == OwnCardKind::Sound) return {SoundFileName(stem)};
    for (const int size : OwnTileSizes) files << PictureFileName(stem, size);
    return files;
}

// Returns an empty text on success and stops at the first file that fails. QFile::copy does not
// overwrite, so a name already present in the target folder is a failure too.
QString CopyFiles(OwnCardKind kind, const QString& fromFolder, const QString& fromStem, const QString& to, const QString& toStem) {
    const QStringList from = FilesOf(kind, fromStem), into = FilesOf(kind, toStem);
    for (qsizetype i = 0; i < from.size(); ++i) {
        QFile in(fromFolder + QLatin1Char('/') + from[i]);
        if (!in.copy(to + QLatin1Char('/') + into[i]))
            return QStringLiteral("The set could not be saved: %1 could not be copied (%2)").arg(from[i], in.errorString());
    }
    return {};
}

// Puts the complete new folder where the old set is in one step; the old one is then in staging.
bool Exchange(const QString& staging, const QString& target) {
    // The exchange needs both folders to exist on one file system. Where it is refused, Save falls
    // back to two renames.
    const QByteArray a = QFile::encodeName(staging), b = QFile::encodeName(target);
    if (renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_EXCHANGE) == 0) return true;
    qCInfo(lcSets) << "the set's folder could not be exchanged in one step:" << std::strerror(errno);
    return false;
}

QString KindName(OwnCardKind kind) {
    switch (kind) {
    case OwnCardKind::Picture: return QStringLiteral("picture");
    case OwnCardKind::Word: return QStringLiteral("word");
    case OwnCardKind::Sound: return QStringLiteral("sound");
    }
    return {};
}

} // namespace

SetDraft::SetDraft(QString root) : setsRoot(std::move(root)) {}

QString SetDraft::Load(const QString& folder) {
    const QString path = setsRoot + QLatin1Char('/') + folder;
    const LoadedSet loaded = LoadOwnSet(path);
    if (!loaded.Set) return loaded.Error;
    cards.clear();
    Name = loaded.Set->Name;
    edited = folder;
    icon = loaded.Set->Icon;
    iconFolder = path;
    for (const OwnPair& pair : loaded.Set->Pairs) {
        int first = 0;
        for (const OwnCard& card : pair.Cards) {
            DraftCard d;
            d.Kind = card.Kind;
            d.Name = card.Name;
            d.Description = pair.Description;
            if (card.Kind == OwnCardKind::Word) {
                d.Word = card.Text;
            } else {
                d.Folder = path;
                d.Stem = card.Text;
            }
            const int id = NewCard(std::move(d));
            if (first == 0) {
                first = id;
            } else {
                cards[static_cast<size_t>(IndexOf(first))].Partner = id;
                cards.back().Partner = first;
            }
        }
    }
    return {};
}

const DraftCard* SetDraft::Card(int id) const {
    const int i = IndexOf(id);
    return i < 0 ? nullptr : &cards[static_cast<size_t>(i)];
}

int SetDraft::IndexOf(int id) const {
    const auto it = std::find_if(cards.begin(), cards.end(), [id](const DraftCard& c) { return c.Id == id; });
    return it == cards.end() ? -1 : static_cast<int>(it - cards.begin());
}

int SetDraft::NewCard(DraftCard card) {
    card.Id = nextId++;
    cards.push_back(std::move(card));
    return cards.back().Id;
}

int SetDraft::AddFile(const QString& path, OwnCardKind kind, PrepareFile prepare) {
    DraftCard d;
    d.Kind = kind;
    d.Source = path;
    d.Name = DefaultSpokenName(QFileInfo(path).fileName());
    d.Folder = workspace.path();
    d.Stem = QStringLiteral("w%1").arg(nextId);
    d.Problem = prepare(path, d.Folder, d.Stem);
    return NewCard(std::move(d));
}

int SetDraft::AddPicture(const QString& path) { return AddFile(path, OwnCardKind::Picture, PreparePicture); }

int SetDraft::AddSoundFile(const QString& path) { return AddFile(path, OwnCardKind::Sound, PrepareSound); }

int SetDraft::AddRecording(const std::vector<short>& mono, int rate, const QString& name) {
    DraftCard d;
    d.Kind = OwnCardKind::Sound;
    d.Name = name.trimmed().isEmpty() ? QStringLiteral("recorded sound") : name.trimmed();
    d.Folder = workspace.path();
    d.Stem = QStringLiteral("w%1").arg(nextId);
    if (QString why = StoreSound(mono, rate, d.Folder, d.Stem); !why.isEmpty()) d.Problem = QStringLiteral("the recording ") + why;
    return NewCard(std::move(d));
}

int SetDraft::AddWord(const QString& word) {
    DraftCard d;
    d.Kind = OwnCardKind::Word;
    d.Word = word.trimmed();
    d.Name = d.Word;
    return NewCard(std::move(d));
}

void SetDraft::Remove(int id) {
    const int i = IndexOf(id);
    if (i < 0) return;
    SetPartner(id, 0);
    cards.erase(cards.begin() + i);
}

void SetDraft::Move(int id, int steps) {
    const int i = IndexOf(id);
    if (i < 0) return;
    const int to = std::clamp(i + steps, 0, static_cast<int>(cards.size()) - 1);
    DraftCard card = std::move(cards[static_cast<size_t>(i)]);
    cards.erase(cards.begin() + i);
    cards.insert(cards.begin() + to, std::move(card));
}

void SetDraft::SetName(int id, const QString& name) {
    const int i = IndexOf(id);
    if (i >= 0) cards[static_cast<size_t>(i)].Name = name;
}

void SetDraft::SetDescription(int id, const QString& description) {
    const int i = IndexOf(id);
    if (i < 0) return;
    DraftCard& card = cards[static_cast<size_t>(i)];
    card.Description = description;
    if (const int p = IndexOf(card.Partner); p >= 0) cards[static_cast<size_t>(p)].Description = description;
}

void SetDraft::SetPartner(int id, int partner) {
    const int i = IndexOf(id);
    if (i < 0 || partner == id) return;
    DraftCard& card = cards[static_cast<size_t>(i)];
    if (const int old = IndexOf(card.Partner); old >= 0) cards[static_cast<size_t>(old)].Partner = 0;
    card.Partner = 0;
    const int p = IndexOf(partner);
    if (p < 0) return;
    DraftCard& other = cards[static_cast<size_t>(p)];
    if (const int hers = IndexOf(other.Partner); hers >= 0) cards[static_cast<size_t>(hers)].Partner = 0;
    other.Partner = id;
    card.Partner = partner;
    if (card.Description.isEmpty()) card.Description = other.Description;
    other.Description = card.Description;
}

OwnSet SetDraft::Pairs() const {
    OwnSet set;
    set.Name = Name.trimmed();
    QSet<int> placed;
    auto cardOf = [](const DraftCard& d) {
        return OwnCard{d.Kind, d.Kind == OwnCardKind::Word ? d.Word : QString(), d.Name.trimmed()};
    };
    for (const DraftCard& d : cards) {
        if (placed.contains(d.Id)) continue;
        OwnPair pair;
        pair.Cards.push_back(cardOf(d));
        placed.insert(d.Id);
        if (const DraftCard* partner = Card(d.Partner)) {
            pair.Cards.push_back(cardOf(*partner));
            placed.insert(partner->Id);
        }
        pair.Description = d.Description.trimmed();
        set.Pairs.push_back(std::move(pair));
    }
    return set;
}

int SetDraft::PairCount() const { return static_cast<int>(Pairs().Pairs.size()); }

QString SetDraft::Check() const {
    if (Name.trimmed().isEmpty()) return QStringLiteral("The set needs a name");
    for (const DraftCard& d : cards)
        if (!d.Problem.isEmpty()) return QStringLiteral("This %1 could not be read: %2").arg(KindName(d.Kind), d.Problem);
    const int pairs = PairCount();
    if (pairs < MinPairs) {
        const int more = MinPairs - pairs;
        return more == 1 ? QStringLiteral("1 more pair for the smallest board")
                         : QStringLiteral("%1 more pairs for the smallest board").arg(more);
    }
    if (pairs > MaxPairs)
        return QStringLiteral("%1 %2 too many: a set holds at most %3")
            .arg(pairs - MaxPairs)
            .arg(pairs - MaxPairs == 1 ? QStringLiteral("pair") : QStringLiteral("pairs"))
            .arg(MaxPairs);
    for (size_t i = 0; i < cards.size(); ++i)
        if (cards[i].Name.trimmed().isEmpty())
            return QStringLiteral("Card %1, a %2, needs a spoken name").arg(i + 1).arg(KindName(cards[i].Kind));
    // The rest (lengths, characters) as the reader would refuse it, with stems that pass.
    OwnSet set = Pairs();
    for (OwnPair& pair : set.Pairs)
        for (OwnCard& card : pair.Cards)
            if (card.Kind != OwnCardKind::Word) card.Text = QStringLiteral("card");
    return CheckOwnSet(set);
}

DraftSave SetDraft::Save() {
    if (QString why = Check(); !why.isEmpty()) return {{}, why};
    if (!QDir().mkpath(setsRoot)) return {{}, QStringLiteral("The set could not be saved: the folder %1 cannot be made").arg(setsRoot)};
    // A set folder that is a link leads to a folder of the parent's own: the save never replaces it.
    if (!edited.isEmpty() && QFileInfo(QDir(setsRoot).filePath(edited)).isSymLink())
        return {{}, QStringLiteral("The set could not be saved: its folder %1 is a link to %2, which the game does not replace. "
                                   "Move the set's files into a folder of its own there, or make it as a new set.")
                        .arg(QDir(setsRoot).filePath(edited), QFileInfo(QDir(setsRoot).filePath(edited)).symLinkTarget())};
    StagingFolder staging(setsRoot);
    if (!staging.isValid())
        return {{}, QStringLiteral("The set could not be saved: %1").arg(staging.errorString())};

    // Kept cards keep their stems, so that the set's icon and the files stay where they were.
    QSet<QString> taken;
    if (!icon.isEmpty()) taken.insert(icon);
    for (const DraftCard& d : cards)
        if (d.Kind != OwnCardKind::Word && d.Folder != workspace.path()) taken.insert(d.Stem);
    QHash<int, QString> stems;
    for (const DraftCard& d : cards) {
        if (d.Kind == OwnCardKind::Word) continue;
        const QString stem = d.Folder == workspace.path() ? FreeStem(d.Name, taken) : d.Stem;
        stems.insert(d.Id, stem);
        if (QString why = CopyFiles(d.Kind, d.Folder, d.Stem, staging.path(), stem); !why.isEmpty()) return {{}, why};
    }
    OwnSet set = Pairs();
    if (!icon.isEmpty() && !QFileInfo::exists(staging.filePath(PictureFileName(icon, OwnTileSizes[0])))) {
        if (QString why = CopyFiles(OwnCardKind::Picture, iconFolder, icon, staging.path(), icon); !why.isEmpty())
            return {{}, why};
    }
    set.Icon = icon;
    // The cards in the order Pairs() made them, given their stems.
    {
        QSet<int> placed;
        size_t p = 0;
        for (const DraftCard& d : cards) {
            if (placed.contains(d.Id)) continue;
            placed.insert(d.Id);
            OwnPair& pair = set.Pairs[p++];
            if (d.Kind != OwnCardKind::Word) pair.Cards[0].Text = stems.value(d.Id);
            if (const DraftCard* partner = Card(d.Partner)) {
                placed.insert(partner->Id);
                if (partner->Kind != OwnCardKind::Word) pair.Cards[1].Text = stems.value(partner->Id);
            }
        }
    }
    QSaveFile manifest(staging.filePath(QLatin1String(OwnManifestFile)));
    if (!manifest.open(QIODevice::WriteOnly) || manifest.write(WriteManifest(set)) < 0 || !manifest.commit())
        return {{}, QStringLiteral("The set could not be saved: %1").arg(manifest.errorString())};
    if (QString why = CheckOwnSetFiles(set, staging.path()); !why.isEmpty())
        return {{}, QStringLiteral("The set could not be saved: %1").arg(why)};

    QDir root(setsRoot);
    QString folder = edited;
    if (!folder.isEmpty() && root.exists(folder)) {
        // What the old folder holds beyond its set's files goes over to the new one, untouched.
        const QString old = root.filePath(folder);
        const ManifestRead oldRead = ReadManifestFile(old);
        const OwnSet oldSet = oldRead.Set ? *oldRead.Set : set;
        QString clash;
        const QStringList carried = CarryOtherFiles(oldSet, old, staging.path(), clash);
        if (!clash.isEmpty())
            return {{}, QStringLiteral("The set could not be saved: its folder holds %1, which is not the set's but has the name of one "
                                       "of its files. Move it away and save again.").arg(clash)};
        const auto carryBack = [&] {
            for (const QString& entry : carried) QDir().rename(staging.filePath(entry), QDir(old).filePath(entry));
        };
        if (Exchange(staging.path(), old)) {
            // The staging folder now holds the old set: its own files go, and the folder once empty.
            RemoveSetFiles(oldSet, staging.path());
        } else {
            // Where folders cannot be exchanged: the old set steps aside under a hidden name first.
            const QString aside = staging.path() + QStringLiteral("-old");
            if (!root.rename(folder, aside) || !QDir().rename(staging.path(), old)) {
                QDir().rename(aside, old);
                carryBack();
                return {{}, QStringLiteral("The set could not be saved: its folder could not be replaced")};
            }
            RemoveSetFiles(oldSet, aside);
            staging.setAutoRemove(false);
        }
    } else {
        folder = FreeSetFolder(setsRoot, set.Name);
        if (!QDir().rename(staging.path(), root.filePath(folder)))
            return {{}, QStringLiteral("The set could not be saved: the folder %1 could not be made").arg(folder)};
        staging.setAutoRemove(false);
    }
    Load(folder);
    return {folder, {}};
}
