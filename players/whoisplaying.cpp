#include "players/whoisplaying.h"

#include "players/tokens.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int LargestToken = 128;
constexpr int SmallestToken = 48;
constexpr int Gap = 12;

} // namespace

WhoIsPlayingDialog::WhoIsPlayingDialog(const Children& children, const QRect& screen, bool scanning, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("dlgWhoIsPlaying"));
    setWindowTitle(QStringLiteral("Who is playing?"));
    auto* column = new QVBoxLayout(this);
    column->setSpacing(Gap);
    auto* question = new QLabel(QStringLiteral("Who is playing?"), this);
    question->setObjectName(QStringLiteral("lblWhoIsPlaying"));
    QFont big = question->font();
    big.setPointSize(20);
    big.setBold(true);
    question->setFont(big);
    question->setAlignment(Qt::AlignCenter);
    column->addWidget(question);

    // Three in a row at most; the tokens as large as the screen holds them, with their names and
    // the dialog's frame and question counted.
    const int n = children.Count();
    const int across = std::clamp(n, 1, 3);
    const int rows = (n + across - 1) / across;
    int size = LargestToken;
    if (screen.isValid()) {
        const int name = 2 * fontMetrics().height() + 8;
        const int wide = (screen.width() - 80) / across - Gap - 16;
        const int high = (screen.height() - 80 - question->sizeHint().height()) / rows - Gap - 16 - name;
        size = std::clamp(std::min(wide, high), SmallestToken, LargestToken);
    }
    QFont name = font();
    name.setPointSize(14);
    name.setBold(true);
    auto* grid = new QGridLayout;
    grid->setSpacing(Gap);
    column->addLayout(grid);
    for (int place = 0; place < n; ++place) {
        const Player& child = children.At(place);
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("btnChild%1").arg(place + 1));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setIcon(QIcon(TokenPixmap(child, size)));
        button->setIconSize(QSize(size, size));
        button->setFont(name);
        // A long name is cut with an ellipsis to its token's width; its button is still heard whole.
        button->setText(QFontMetrics(name).elidedText(child.Name, Qt::ElideRight, size + 2 * Gap));
        button->setAccessibleName(child.Name);
        button->setToolTip(child.Name);
        button->setFocusPolicy(Qt::StrongFocus);
        button->setAutoRaise(false);
        // Enter chooses as Space does; the arrows move from one child to the next.
        button->installEventFilter(this);
        connect(button, &QToolButton::clicked, this, [this, place] {
            chosen = place;
            accept();
        });
        grid->addWidget(button, place / across, place % across);
        buttons << button;
    }
    if (!buttons.isEmpty()) buttons.front()->setFocus();

    scanTimer.setInterval(1000);
    connect(&scanTimer, &QTimer::timeout, this, &WhoIsPlayingDialog::ScanStep);
    if (scanning && !buttons.isEmpty()) scanTimer.start();
}

void WhoIsPlayingDialog::ScanStep() {
    const int at = static_cast<int>(buttons.indexOf(qobject_cast<QToolButton*>(focusWidget())));
    buttons.at((at + 1) % buttons.size())->setFocus(Qt::TabFocusReason);
}

bool WhoIsPlayingDialog::eventFilter(QObject* watched, QEvent* e) {
    auto* button = qobject_cast<QToolButton*>(watched);
    if (!button || e->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, e);
    const int key = static_cast<QKeyEvent*>(e)->key();
    const int at = static_cast<int>(buttons.indexOf(button));
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        button->click();
        return true;
    }
    const bool back = key == Qt::Key_Left || key == Qt::Key_Up;
    const bool on = key == Qt::Key_Right || key == Qt::Key_Down;
    if (!back && !on) return QDialog::eventFilter(watched, e);
    const int count = static_cast<int>(buttons.size());
    buttons.at((at + (on ? 1 : count - 1)) % count)->setFocus(Qt::TabFocusReason);
    // The scan goes on from the child the player moved to, a whole step later.
    if (scanTimer.isActive()) scanTimer.start();
    return true;
}
