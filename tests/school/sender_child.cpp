// A copy of the game on a school's machine, for the tests that need real processes: it records
// games into its own record and sends them to the school's server its settings name
// ($XDG_CONFIG_DIRS, PGSERVICEFILE), as the game does.
//   school_sender_child RECORD PLAYER FIRST COUNT BATCH [quit]
// records COUNT games one after another, their seconds FIRST, FIRST+1, ..., printing each one's
// seconds once it is committed, then waits until every game of the record has reached the server
// (exit 0, or 5 after a minute). With "quit", it ends as the game does right after the last game
// instead, printing "quit" first, without waiting for the server.
#include "services/endprogram.h"
#include "services/progressrecord.h"
#include "services/recordsender.h"
#include "services/schoolsettings.h"

#include <QCoreApplication>
#include <QTimeZone>
#include <unistd.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 6 && argc != 7) return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    const QString player = QString::fromUtf8(argv[2]);
    const int first = atoi(argv[3]), count = atoi(argv[4]);
    const bool quit = argc == 7 && qstrcmp(argv[6], "quit") == 0;
    const auto school = ReadSchoolSettings();
    if (!school) return 6;
    ProgressRecord record(path);
    if (!record.IsOpen()) return 3;
    record.SetOnWritten([](const GameRecord& g) {
        const QByteArray line = QByteArray::number(g.seconds) + '\n';
        (void)!write(1, line.constData(), size_t(line.size()));
    });
    RecordSender::Options options;
    options.first = std::chrono::milliseconds(50);
    options.most = std::chrono::milliseconds(500);
    options.batch = atoi(argv[5]);
    RecordSender sender(record.Outbox(), *school, options);
    const QDateTime start(QDate(2026, 1, 1), QTime(8, 0), QTimeZone::utc());
    for (int i = first; i < first + count; ++i) {
        GameRecord g;
        g.ended = start.addSecs(i);
        g.player = player;
        g.imageSet = QStringLiteral("alphabet");
        g.level = 1 + i % 3;
        g.strategy = 1;
        g.scored = i % 2 == 0;
        if (g.scored) {
            g.score = 100 + i;
            g.verdict = QStringLiteral("good");
        }
        g.pairs = 6;
        g.tilesTurned = 12 + i % 7;
        g.seconds = i;
        record.Record(g);
        if (!record.WaitForWrites(std::chrono::seconds(30))) return 4;
    }
    if (quit) {
        (void)!write(1, "quit\n", 5);
        // As the window's close does: the sender is stopped, the record closed, the process ended.
        sender.Stop();
        record.Close();
        EndFlush();
        _exit(0);
    }
    return sender.WaitUntilAllSent(std::chrono::seconds(60)) ? 0 : 5;
}
