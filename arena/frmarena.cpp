#include "frmarena.h"

#include <QLabel>
#include <QMenuBar>

// Stand-in until the arena lands: the bare window with its caption and menu bar.
frmArena::frmArena(ArenaSeams s, QWidget* parent) : QMainWindow(parent), seams(std::move(s)) {
    setWindowTitle(QStringLiteral("Twindle"));
    menuBar()->addMenu(QStringLiteral("Game     "));
    auto* area = new QLabel(this);
    area->setFixedSize(555, 446);
    area->setStyleSheet(QStringLiteral("background: #ffff00"));
    setCentralWidget(area);
}
frmArena::~frmArena() = default;
