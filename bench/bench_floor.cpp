// The floor of start-up: a bare Qt Widgets window with the game's menu bar and a client area of
// the game's size, which closes itself right after its first paint.
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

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

// Closes the window at the turn after the first paint of the widget it watches, as the game's
// start-up benchmark closes the game at its first frame, so that both measure the same span.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(QWidget* window) : win(window) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint && !seen) {
            seen = true;
            QTimer::singleShot(0, win, [w = win] { w->close(); });
        }
        return QObject::eventFilter(o, e);
    }

private:
    QWidget* win;
    bool seen = false;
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
