#include "players/playersdialog.h"

#include "assets/picturenames.h"
#include "players/tokens.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QScrollBar>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QScrollArea>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int StripIcon = 36;

QString SpokenPicture(const QString& picture) {
    // The computer's picture is named here, apart from the lookup that serves the other pictures.
    if (picture.compare(QLatin1String(Players::ComputerPicture), Qt::CaseInsensitive) == 0)
        return QStringLiteral("the dancing pear");
    return PictureSpokenName(picture);
}

bool SameToken(const Player& a, const Player& b) {
    return a.Colour.compare(b.Colour, Qt::CaseInsensitive) == 0 && a.Picture.compare(b.Picture, Qt::CaseInsensitive) == 0;
}

QIcon Swatch(QRgb rgb) {
    QPixmap p(16, 16);
    p.fill(QColor::fromRgb(rgb));
    // A rectangle of 15 outlines the full 16 pixels, since the pen adds one. The unnamed painter
    // ends with this statement, before the pixmap is made into an icon.
    QPainter(&p).drawRect(0, 0, 15, 15);
    return QIcon(p);
}

} // namespace

PlayersDialog::PlayersDialog(const Players& players, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlgPlayers"));
    setWindowTitle(QStringLiteral("Players"));
    auto* column = new QVBoxLayout(this);

    auto* countRow = new QFormLayout;
    countBox = new QSpinBox(this);
    countBox->setObjectName(QStringLiteral("spnPlayers"));
    countBox->setRange(1, Players::MaxPlayers);
    countBox->setValue(players.Count());
    countBox->setAccessibleName(QStringLiteral("Number of players"));
    countRow->addRow(QStringLiteral("&Number of players:"), countBox);
    column->addLayout(countRow);
    rowCount = countRow;

    // The seats scroll where the screen is too small to show them all; Tab and the seats' own
    // shortcuts bring the focused one into view.
    scrSeats = new QScrollArea(this);
    scrSeats->setObjectName(QStringLiteral("scrSeats"));
    scrSeats->setFrameShape(QFrame::NoFrame);
    scrSeats->setWidgetResizable(true);
    paneSeats = new QWidget(scrSeats);
    auto* seatsColumn = new QVBoxLayout(paneSeats);
    seatsColumn->setContentsMargins(0, 0, 0, 0);
    scrSeats->setWidget(paneSeats);
    column->addWidget(scrSeats);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && paneSeats->isAncestorOf(now)) scrSeats->ensureWidgetVisible(now);
    });

    for (int i = 0; i < Players::MaxPlayers; ++i) {
        const Player p = i < players.Count() ? players.At(i) : Players::DefaultPlayer(i);
        Seat seat;
        // Alt and the seat's number reach the seat; its fields have no shortcut of their own, since
        // each seat has the same ones and a letter would cycle over the four.
        seat.Box = new QGroupBox(QStringLiteral("Player &%1").arg(i + 1), paneSeats);
        // A name and a colour on one line, the pictures below, and who plays last.
        auto* form = new QGridLayout(seat.Box);
        const auto label = [&](const QString& text, QWidget* buddy, int row, int column) {
            auto* l = new QLabel(text, seat.Box);
            l->setBuddy(buddy);
            form->addWidget(l, row, column);
        };

        seat.Name = new QLineEdit(p.Name, seat.Box);
        seat.Name->setObjectName(QStringLiteral("txtName%1").arg(i + 1));
        seat.Name->setAccessibleName(QStringLiteral("Name of player %1").arg(i + 1));
        // A name is cut as it is typed where it grows past what the table keeps.
        connect(seat.Name, &QLineEdit::textEdited, seat.Name, [edit = seat.Name](const QString& typed) {
            const QString kept = PlayerName(typed);
            if (kept.size() < typed.trimmed().size()) edit->setText(kept);
        });
        label(QStringLiteral("Name:"), seat.Name, 0, 0);
        form->addWidget(seat.Name, 0, 1);

        seat.Colour = new QComboBox(seat.Box);
        seat.Colour->setObjectName(QStringLiteral("cboColour%1").arg(i + 1));
        seat.Colour->setAccessibleName(QStringLiteral("Token colour of player %1").arg(i + 1));
        for (const TokenColour& c : TokenColours()) seat.Colour->addItem(Swatch(c.Rgb), QLatin1String(c.Name));
        seat.Colour->setCurrentText(p.Colour);
        label(QStringLiteral("Colour:"), seat.Colour, 0, 2);
        form->addWidget(seat.Colour, 0, 3);

        // The token's pictures in one row, found by their look: a child who cannot read knows their own.
        seat.Picture = new QListWidget(seat.Box);
        seat.Picture->setObjectName(QStringLiteral("lstPicture%1").arg(i + 1));
        seat.Picture->setAccessibleName(QStringLiteral("Token picture of player %1").arg(i + 1));
        seat.Picture->setViewMode(QListView::IconMode);
        seat.Picture->setFlow(QListView::LeftToRight);
        seat.Picture->setWrapping(false);
        seat.Picture->setMovement(QListView::Static);
        seat.Picture->setIconSize(QSize(StripIcon, StripIcon));
        seat.Picture->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        seat.Picture->setStyleSheet(QStringLiteral("QListWidget::item:selected { background: palette(highlight); border-radius: 4px; }"));
        seat.Picture->setGridSize(QSize(StripIcon + 8, StripIcon + 8));
        seat.Picture->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        seat.Picture->setFixedHeight(StripIcon + 12 + seat.Picture->horizontalScrollBar()->sizeHint().height() +
                                     2 * seat.Picture->frameWidth());
        seat.Picture->setMinimumWidth(420);
        for (const QString& picture : TokenPictures()) {
            auto* item = new QListWidgetItem(QIcon(TokenPixmap(p.Colour, picture, StripIcon)), QString());
            item->setData(Qt::UserRole, picture);
            item->setData(Qt::AccessibleTextRole, SpokenPicture(picture));
            item->setToolTip(SpokenPicture(picture));
            seat.Picture->addItem(item);
            if (picture.compare(p.Picture, Qt::CaseInsensitive) == 0) seat.Picture->setCurrentItem(item);
        }
        // The strip shows every picture as the token it makes, in the chosen colour.
        connect(seat.Colour, &QComboBox::currentTextChanged, seat.Picture, [strip = seat.Picture](const QString& colour) {
            for (int k = 0; k < strip->count(); ++k)
                strip->item(k)->setIcon(QIcon(TokenPixmap(colour, strip->item(k)->data(Qt::UserRole).toString(), StripIcon)));
        });
        label(QStringLiteral("Picture:"), seat.Picture, 1, 0);
        form->addWidget(seat.Picture, 1, 1, 1, 3);

        seat.Plays = new QComboBox(seat.Box);
        seat.Plays->setObjectName(QStringLiteral("cboPlays%1").arg(i + 1));
        seat.Plays->setAccessibleName(QStringLiteral("Who plays as player %1").arg(i + 1));
        seat.Plays->addItem(QStringLiteral("A person"));
        for (const StrengthRow& row : ComputerStrengths())
            seat.Plays->addItem(QStringLiteral("The computer, %1").arg(QString::fromLatin1(row.Name).toLower()),
                                static_cast<int>(row.Strength));
        if (p.Computer) seat.Plays->setCurrentIndex(seat.Plays->findData(static_cast<int>(*p.Computer)));
        connect(seat.Plays, &QComboBox::activated, this, [this, i] { PlaysChanged(i); });
        label(QStringLiteral("Plays as:"), seat.Plays, 2, 0);
        form->addWidget(seat.Plays, 2, 1, 1, 3);

        seatsColumn->addWidget(seat.Box);
        seats << seat;
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
    boxButtons = buttons;

    seatsShown = players.Count();
    connect(countBox, &QSpinBox::valueChanged, this, [this] { ShowSeats(); });
    ShowSeats();
}

// Each strip shows its chosen picture in its middle once the strip has its width.
void PlayersDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    ShowSeats(); // the frame is known now
    for (const Seat& seat : seats)
        if (QListWidgetItem* item = seat.Picture->currentItem()) seat.Picture->scrollToItem(item, QAbstractItemView::PositionAtCenter);
}

// The window manager may place the dialog or its frame after it is shown.
void PlayersDialog::moveEvent(QMoveEvent* e) {
    QDialog::moveEvent(e);
    KeepOnScreen();
}

// Until this is called rectScreen is invalid, and ShowSeats shows the seats at full height
// whatever the screen.
void PlayersDialog::FitScreen(const QRect& screen) {
    rectScreen = screen;
    ShowSeats();
}

// The frame the window manager puts round the dialog, with room for a title bar above it at the
// least: before the dialog is first shown the frame is not known, and some platforms report none.
QMargins PlayersDialog::Frame() const {
    constexpr int TitleBar = 36;
    const QRect outer = frameGeometry(), inner = geometry();
    QMargins frame;
    if (isVisible() && outer.contains(inner))
        frame = {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                 outer.bottom() - inner.bottom()};
    frame.setTop(std::max(frame.top(), TitleBar));
    return frame;
}

// The seats are shown whole where the screen holds them; on a smaller one the dialog takes what
// the screen has, its frame counted, and the seats scroll, down and if need be across.
void PlayersDialog::ShowSeats() {
    for (int i = 0; i < seats.size(); ++i) seats[i].Box->setVisible(i < countBox->value());
    for (int i = seatsShown; i < countBox->value(); ++i) GiveFreeToken(i);
    seatsShown = countBox->value();
    paneSeats->adjustSize();
    const QSize whole = paneSeats->sizeHint();
    QSize shown = whole;
    bool down = false, across = false;
    if (rectScreen.isValid()) {
        const QMargins frame = Frame();
        const QMargins m = layout()->contentsMargins();
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scrSeats);
        const int others = rowCount->sizeHint().height() + boxButtons->sizeHint().height() + m.top() + m.bottom() +
                           2 * layout()->spacing();
        // A few lines of the seats at the least, however small the screen.
        const int tall = std::max(3 * fontMetrics().height(), rectScreen.height() - frame.top() - frame.bottom() - others);
        const int wide = std::max(8 * fontMetrics().height(), rectScreen.width() - frame.left() - frame.right() - m.left() - m.right());
        across = whole.width() > wide;
        down = whole.height() + (across ? bar : 0) > tall;
        if (down && !across) across = whole.width() + bar > wide;
        shown = QSize(std::min(whole.width() + (down ? bar : 0), wide), std::min(whole.height() + (across ? bar : 0), tall));
    }
    scrSeats->setVerticalScrollBarPolicy(down ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    scrSeats->setHorizontalScrollBarPolicy(across ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    scrSeats->setFixedSize(shown);
    adjustSize();
    KeepOnScreen();
}

// A dialog that grew past the screen's edge, or was opened over a window larger than the screen,
// is moved back just far enough to be wholly on it, its frame included.
void PlayersDialog::KeepOnScreen() {
    if (!rectScreen.isValid() || !isVisible()) return;
    const QRect room = rectScreen.marginsRemoved(Frame());
    const QRect inner = geometry();
    const QPoint at(std::clamp(inner.left(), room.left(), std::max(room.left(), room.right() + 1 - inner.width())),
                    std::clamp(inner.top(), room.top(), std::max(room.top(), room.bottom() + 1 - inner.height())));
    // move() places the frame as Qt knows it.
    if (at != inner.topLeft()) move(at - (inner.topLeft() - frameGeometry().topLeft()));
}

// A seat that joins the table keeps the token it offers unless someone at the table has it: then
// it takes the first colour nobody has, so that every token differs at least in its colour.
void PlayersDialog::GiveFreeToken(int place) {
    const Player p = PlayerAt(place);
    QStringList taken;
    bool clash = false;
    for (int k = 0; k < countBox->value(); ++k) {
        if (k == place) continue;
        const Player other = PlayerAt(k);
        taken << other.Colour.toLower();
        clash = clash || SameToken(p, other);
    }
    if (!clash) return;
    for (const TokenColour& c : TokenColours())
        if (!taken.contains(QString::fromLatin1(c.Name).toLower())) {
            seats[place].Colour->setCurrentText(QLatin1String(c.Name));
            return;
        }
}

// A seat the computer takes over gets the computer's own token and name while it still has the
// seat's first ones.
void PlayersDialog::PlaysChanged(int place) {
    const Seat& seat = seats[place];
    if (seat.Plays->currentIndex() <= 0) return;
    const Player first = Players::DefaultPlayer(place);
    // The name alone decides. A seat with a typed name keeps its token as well, while one with its
    // first name has name, colour and picture replaced.
    if (seat.Name->text() != first.Name) return;
    const Player pear = Players::DefaultComputer();
    seat.Name->setText(pear.Name);
    // A change of colour here also redraws the strip, through the combo box's currentTextChanged.
    seat.Colour->setCurrentText(pear.Colour);
    for (int k = 0; k < seat.Picture->count(); ++k)
        if (seat.Picture->item(k)->data(Qt::UserRole).toString() == pear.Picture) seat.Picture->setCurrentRow(k);
}

Player PlayersDialog::PlayerAt(int place) const {
    const Seat& seat = seats[place];
    Player p;
    p.Name = seat.Name->text();
    p.Colour = seat.Colour->currentText();
    // A strip without a choice gives an empty picture name, which is left to Players::Make to
    // judge.
    p.Picture = seat.Picture->currentItem() ? seat.Picture->currentItem()->data(Qt::UserRole).toString() : QString();
    // p.Computer stays unset for a person, and accept counts the computers by it.
    if (seat.Plays->currentIndex() > 0) p.Computer = static_cast<ComputerStrength>(seat.Plays->currentData().toInt());
    return p;
}

void PlayersDialog::accept() {
    std::vector<Player> table;
    int computers = 0;
    for (int i = 0; i < countBox->value(); ++i) {
        table.push_back(PlayerAt(i));
        if (table.back().Computer) ++computers;
        if (PlayerName(table.back().Name).isEmpty()) {
            QMessageBox::warning(this, windowTitle(), QStringLiteral("Player %1 needs a name.").arg(i + 1));
            seats[i].Name->setFocus();
            return;
        }
    }
    if (computers > 1) {
        QMessageBox::warning(this, windowTitle(), QStringLiteral("Only one player can be the computer."));
        return;
    }
    // Two players the children could not tell apart: the later one is the one to change.
    for (int j = 1; j < countBox->value(); ++j)
        for (int i = 0; i < j; ++i) {
            const Player &a = table[static_cast<size_t>(i)], &b = table[static_cast<size_t>(j)];
            if (NameAsRead(a.Name) == NameAsRead(b.Name)) {
                QMessageBox::warning(this, windowTitle(),
                                     QStringLiteral("Player %1 and Player %2 are both called \u201C%3\u201D. "
                                                    "Give each player a name of their own.")
                                         .arg(i + 1).arg(j + 1).arg(PlayerName(b.Name)));
                seats[j].Name->setFocus();
                seats[j].Name->selectAll();
                return;
            }
            if (SameToken(a, b)) {
                QMessageBox::warning(this, windowTitle(),
                                     QStringLiteral("Player %1 (%3) and Player %2 (%4) have the same token: %5 on %6. "
                                                    "Choose another colour or picture for one of them, so that "
                                                    "everyone knows whose turn it is.")
                                         .arg(i + 1).arg(j + 1).arg(PlayerName(a.Name), PlayerName(b.Name),
                                                                    SpokenPicture(b.Picture), b.Colour.toLower()));
                seats[j].Colour->setFocus();
                return;
            }
        }
    chosen = Players::Make(std::move(table));
    if (!chosen) return;
    QDialog::accept();
}

void PlayersDialog::OfferChildren(const Children& children) {
    if (children.Count() == 0) return;
    for (int i = 0; i < seats.size(); ++i) {
        const Seat& seat = seats[i];
        auto* grid = qobject_cast<QGridLayout*>(seat.Box->layout());
        if (!grid) continue;
        auto* picker = new QComboBox(seat.Box);
        picker->setObjectName(QStringLiteral("cboChild%1").arg(i + 1));
        picker->setAccessibleName(QStringLiteral("Child at the seat of player %1").arg(i + 1));
        picker->addItem(QStringLiteral("A new child"));
        for (int c = 0; c < children.Count(); ++c) {
            picker->addItem(QIcon(TokenPixmap(children.At(c), 22)), children.At(c).Name, c);
            if (children.At(c).Name == seat.Name->text()) picker->setCurrentIndex(c + 1);
        }
        connect(picker, &QComboBox::activated, this, [seat, picker, children](int index) {
            if (index <= 0) return;
            const Player& child = children.At(picker->itemData(index).toInt());
            seat.Name->setText(child.Name);
            seat.Colour->setCurrentText(child.Colour);
            for (int k = 0; k < seat.Picture->count(); ++k)
                if (seat.Picture->item(k)->data(Qt::UserRole).toString() == child.Picture) seat.Picture->setCurrentRow(k);
        });
        auto* label = new QLabel(QStringLiteral("Child:"), seat.Box);
        label->setBuddy(picker);
        const int row = grid->rowCount();
        grid->addWidget(label, row, 0);
        grid->addWidget(picker, row, 1, 1, 3);
        childPickers << picker;
    }
    ShowSeats();
}
