// A record of games of any bytes, as a damaged disk or another program may leave it: opening it
// never fails silently (it is used, moved aside for a new one, or refused as a newer game's), and
// whatever rows it reads back are the game's own kinds of values or plainly shown as numbers.
#include "services/progressrecord.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void Check(bool ok, const char* property) {
    if (ok) return;
    std::fprintf(stderr, "record property failed: %s\n", property);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    QLoggingCategory::setFilterRules(QStringLiteral("twindle.progress.info=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("progress.sqlite"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    ProgressRecord record(path);
    const auto aside = record.TakeMovedAside();
    if (aside) {
        Check(record.IsOpen(), "a new record is started after a damaged one");
        Check(QFileInfo::exists(*aside), "the damaged file is kept");
        Check(record.Players().isEmpty(), "the new record is empty");
    }
    if (!record.IsOpen()) return 0;
    for (const QString& player : record.Players())
        for (const auto& [set, own] : record.ImageSets(player))
            for (const GameRecord& g : record.Games(player, set, own)) {
                Check(g.player == player && g.imageSet == set && g.ownSet == own, "the games read are the ones asked for");
                Check(ProgressRecord::CsvFields(g).size() == ProgressRecord::CsvHeader().size(), "every game exports whole");
            }
    GameRecord g;
    g.ended = QDateTime::currentDateTimeUtc();
    g.player = QStringLiteral("Player");
    g.imageSet = QStringLiteral("alphabet");
    record.Record(g);
    Check(record.WaitForWrites(std::chrono::seconds(10)), "the writer finishes");
    return 0;
}
