// A copy of the game that records games into a record named on its command line, for the tests
// that need real processes: two copies writing at once, and a copy killed while it writes.
//   progress_child PATH PLAYER FIRST COUNT   records COUNT games, their seconds FIRST, FIRST+1, ...,
//                                             printing each one's seconds once it is committed
//   progress_child PATH PLAYER FIRST COUNT AT  the same, opening the record at AT (milliseconds since
//                                             the epoch), so that several copies open it at one moment
#include "services/progressrecord.h"

#include <QCoreApplication>
#include <QTimeZone>
#include <unistd.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 5 && argc != 6) return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    const QString player = QString::fromUtf8(argv[2]);
    const int first = atoi(argv[3]), count = atoi(argv[4]);
    if (argc == 6) {
        const qint64 at = QByteArray(argv[5]).toLongLong();
        while (QDateTime::currentMSecsSinceEpoch() < at) usleep(200);
    }
    ProgressRecord record(path);
    if (!record.IsOpen()) return 3;
    record.SetOnWritten([](const GameRecord& g) {
        const QByteArray line = QByteArray::number(g.seconds) + '\n';
        (void)!write(1, line.constData(), size_t(line.size()));
    });
    const QDateTime start(QDate(2026, 1, 1), QTime(8, 0), QTimeZone::utc());
    for (int i = first; i < first + count; ++i) {
        GameRecord g;
        g.ended = start.addSecs(i);
        g.player = player;
        g.imageSet = QStringLiteral("Alphabet");
        g.level = 1 + i % 3;
        g.strategy = 1;
        g.pairs = 6;
        g.tilesTurned = 12 + i % 7;
        g.seconds = i;
        record.Record(g);
        // One game after another, as a player finishes them, and never a queue the kill empties.
        if (!record.WaitForWrites(std::chrono::seconds(30))) return 4;
    }
    return 0;
}
