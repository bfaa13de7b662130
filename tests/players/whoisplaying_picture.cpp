// The game at start with three children in the list: the window with "Who is playing?" over it,
// saved to the path given, for README's picture.
#include "tests/common/arena_harness.h"

#include "players/playersroom.h"
#include "players/whoisplaying.h"

#include <QApplication>
#include <QPainter>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) return 2;
    ArenaHarness h;
    h.WriteSettings("[Game Settings]\r\nImage=4\r\nLevel=2\r\nChildren=3\r\n"
                    "Child1Name=Maya\r\nChild1Colour=Red\r\nChild1Picture=PIC21\r\n"
                    "Child2Name=Tom\r\nChild2Colour=Green\r\nChild2Picture=PIC24\r\n"
                    "Child3Name=Ana\r\nChild3Colour=Purple\r\nChild3Picture=PIC44\r\n");
    h.Open();
    PlayersRoom* room = PlayersRoom::Of(&h.A());
    if (!QTest::qWaitFor([&] { return room->WhoIsPlaying() && room->WhoIsPlaying()->isVisible(); }, 3000)) return 1;
    QTest::qWait(300);
    WhoIsPlayingDialog* question = room->WhoIsPlaying();
    // The window as drawn, and the question on it where the window manager puts it: in its middle.
    QPixmap picture = h.A().grab();
    const QPixmap asked = question->grab();
    {
        QPainter p(&picture);
        p.fillRect(picture.rect(), QColor(0, 0, 0, 60));
        const QPoint at((picture.width() - asked.width()) / 2, (picture.height() - asked.height()) / 2);
        p.setPen(QPen(QColor(60, 60, 60), 2));
        p.drawRect(QRect(at, asked.size()).adjusted(-1, -1, 0, 0));
        p.drawPixmap(at, asked);
    }
    return picture.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
