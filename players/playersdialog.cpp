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
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int StripIcon = 36;

QString SpokenPicture(const QString& picture) {
    if (picture.compare(QLatin1String(Players::ComputerPicture), Qt::CaseInsensitive) == 0)
        return QStringLiteral("the dancing pear");
    return PictureSpokenName(picture);
}

QIcon Swatch(QRgb rgb) {
    QPixmap p(16, 16);
    p.fill(QColor::fromRgb(rgb));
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
    scrSeats->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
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

    connect(countBox, &QSpinBox::valueChanged, this, [this] { ShowSeats(); });
    ShowSeats();
}

// Each strip shows its chosen picture in its middle once the strip has its width.
void PlayersDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    for (const Seat& seat : seats)
        if (QListWidgetItem* item = seat.Picture->currentItem()) seat.Picture->scrollToItem(item, QAbstractItemView::PositionAtCenter);
}

void PlayersDialog::FitScreen(const QRect& screen) {
    rectScreen = screen;
    ShowSeats();
}

// The seats are shown whole where the screen holds them; on a smaller one the dialog takes the
// screen's height, its title bar counted, and the seats scroll.
void PlayersDialog::ShowSeats() {
    for (int i = 0; i < seats.size(); ++i) seats[i].Box->setVisible(i < countBox->value());
    paneSeats->adjustSize();
    const QSize whole = paneSeats->sizeHint();
    int shown = whole.height();
    if (rectScreen.isValid()) {
        constexpr int TitleBar = 40;
        const QMargins m = layout()->contentsMargins();
        const int others = rowCount->sizeHint().height() + boxButtons->sizeHint().height() + m.top() + m.bottom() +
                           2 * layout()->spacing();
        const int oneSeat = std::min(whole.height(), seats.front().Box->sizeHint().height());
        shown = std::clamp(rectScreen.height() - TitleBar - others, oneSeat, whole.height());
    }
    const bool scrolls = shown < whole.height();
    scrSeats->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    scrSeats->setFixedSize(whole.width() + (scrolls ? scrSeats->verticalScrollBar()->sizeHint().width() : 0), shown);
    adjustSize();
}

// A seat the computer takes over gets the computer's own token and name while it still has the
// seat's first ones.
void PlayersDialog::PlaysChanged(int place) {
    const Seat& seat = seats[place];
    if (seat.Plays->currentIndex() <= 0) return;
    const Player first = Players::DefaultPlayer(place);
    if (seat.Name->text() != first.Name) return;
    const Player pear = Players::DefaultComputer();
    seat.Name->setText(pear.Name);
    seat.Colour->setCurrentText(pear.Colour);
    for (int k = 0; k < seat.Picture->count(); ++k)
        if (seat.Picture->item(k)->data(Qt::UserRole).toString() == pear.Picture) seat.Picture->setCurrentRow(k);
}

Player PlayersDialog::PlayerAt(int place) const {
    const Seat& seat = seats[place];
    Player p;
    p.Name = seat.Name->text();
    p.Colour = seat.Colour->currentText();
    p.Picture = seat.Picture->currentItem() ? seat.Picture->currentItem()->data(Qt::UserRole).toString() : QString();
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
