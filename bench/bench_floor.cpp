// The floor of start-up: a bare Qt Widgets window with the game's menu bar and a client area of
// the game's size, which closes itself right after its first paint.
#include "bench/firstpaint.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

struct Bar {
    const char* Caption;
    std::initializer_list<const char*> Items;
};

const Bar Menus[] = {
    {"Game     ", {"New Game", "Quit Playing"}},
    {"Images", {"Alphabet", "Math", "Patterns", "Pictures", "Sounds"}},
    {"Level", {"One", "Two", "Three"}},
    {"Options", {"Preview Tiles", "Show Score", "Play Sound"}},
    {"Strategy", {"Direct Match", "Type Match"}},
    {"Help", {"Overview", "Game Images", "Game Levels", "Game Strategies", "Previewing", "Setting Speed",
              "Type Matching", "About"}},
};


} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Twindle"));
    for (const Bar& b : Menus) {
        QMenu* menu = window.menuBar()->addMenu(QString::fromLatin1(b.Caption));
        for (const char* item : b.Items) menu->addAction(QString::fromLatin1(item));
    }
    window.menuBar()->addAction(QStringLiteral("Copyright"));
    auto* client = new QWidget(&window);
    client->setFixedSize(555, 446);
    client->setAutoFillBackground(true);
    window.setCentralWidget(client);
    FirstPaint filter(&window);
    client->installEventFilter(&filter);
    window.show();
    return app.exec();
}
