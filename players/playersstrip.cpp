#include "players/playersstrip.h"

#include "players/tokens.h"

#include <QAccessible>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int BigToken = 56;
constexpr int SmallToken = 22;
constexpr int Ring = 3; // the ring round the small token of the player whose turn it is
constexpr int HeadlinePoints = 18; // the headline's size, and the smallest it takes to show its text whole
constexpr int SmallestHeadlinePoints = 8;

// A name set in its own direction within the strip's texts, so that an Arabic or Hebrew name
// keeps its place before ": 3" or "'s turn" (the Unicode first-strong isolate and its end).
QString Isolated(const QString& name) { return QChar(0x2068) + name + QChar(0x2069); }

// "A and B share the win!", the names given as the caller shows them.
QString WinnersLine(const Players& players, const std::vector<int>& winners, QString (*name)(const QString&)) {
    if (winners.size() == 1) return QStringLiteral("%1 wins!").arg(name(players.At(winners.front()).Name));
    QStringList names;
    for (const int w : winners) names << name(players.At(w).Name);
    const QString last = names.takeLast();
    return QStringLiteral("%1 and %2 share the win!").arg(names.join(QStringLiteral(", ")), last);
}

QString AsIs(const QString& name) { return name; }

// A small token in the row, ringed in the player's own colour while it is their turn.
QPixmap RowToken(const Player& player, bool ringed) {
    QPixmap out(SmallToken + 2 * Ring, SmallToken + 2 * Ring);
    out.fill(Qt::transparent);
    QPainter p(&out);
    if (ringed) {
        p.setRenderHint(QPainter::Antialiasing);
        const TokenColour* colour = TokenColourNamed(player.Colour);
        p.setPen(QPen(QColor::fromRgb(colour ? colour->Rgb : 0xFF808080), Ring));
        p.setBrush(Qt::NoBrush);
        const qreal half = Ring / 2.0;
        p.drawRoundedRect(QRectF(half, half, out.width() - Ring, out.height() - Ring), SmallToken / 4.0, SmallToken / 4.0);
    }
    p.drawPixmap(Ring, Ring, TokenPixmap(player, SmallToken));
    return out;
}

// A label's new text, told to a screen reader as a change of its name.
void Say(QLabel* label, const QString& text, const QString& shown) {
    label->setText(shown);
    label->setAccessibleName(text);
    // Sent even when the text is the same as before; a caller that must not repeat itself compares
    // first, as ShowPairs does.
    QAccessibleEvent changed(label, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}

} // namespace

PlayersStrip::PlayersStrip(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("stripPlayers"));
    setAccessibleName(QStringLiteral("Players"));
    // As wide as the board, never wider: a long name is elided instead.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // The turn's token at the left, its headline beside it, and every player's pairs below that.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 3, 6, 3);
    grid->setVerticalSpacing(0);
    tokenLabel = new QLabel(this);
    tokenLabel->setObjectName(QStringLiteral("lblTurnToken"));
    tokenLabel->setFixedSize(BigToken, BigToken);
    grid->addWidget(tokenLabel, 0, 0, 2, 1);
    headlineLabel = new QLabel(this);
    headlineLabel->setObjectName(QStringLiteral("lblTurn"));
    QFont big = headlineLabel->font();
    big.setPointSize(HeadlinePoints);
    big.setBold(true);
    headlineLabel->setFont(big);
    headlineLabel->setMinimumWidth(1);
    // The strip keeps its height whatever size the headline takes to show its text whole: the
    // height of the turn's token less the row of small tokens below.
    headlineLabel->setFixedHeight(std::max(QFontMetrics(big).height(), BigToken - SmallToken - 2 * Ring));
    headlineLabel->installEventFilter(this);
    headlineLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    grid->addWidget(headlineLabel, 0, 1);
    MakeBeginsLabel(grid);
    auto* row = new QHBoxLayout;
    row->setSpacing(3);
    // The row of small tokens runs under the headline and who begins both.
    grid->addLayout(row, 1, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    for (int i = 0; i < Players::MaxPlayers; ++i) {
        auto* token = new QLabel(this);
        token->setObjectName(QStringLiteral("lblToken%1").arg(i + 1));
        token->setFixedSize(SmallToken + 2 * Ring, SmallToken + 2 * Ring);
        auto* score = new QLabel(this);
        score->setObjectName(QStringLiteral("lblPairs%1").arg(i + 1));
        // The players share the row's width; a name is elided only where its share is too small.
        score->setMinimumWidth(1);
        score->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        score->installEventFilter(this);
        row->addWidget(token);
        row->addWidget(score, 1);
        tokens << token;
        scores << score;
    }
    SetTable(Players());
}

void PlayersStrip::SetTable(const Players& players) {
    table = players;
    for (int i = 0; i < Players::MaxPlayers; ++i) {
        const bool seated = i < table.Count();
        tokens[i]->setVisible(seated);
        scores[i]->setVisible(seated);
        if (seated) tokens[i]->setPixmap(RowToken(table.At(i), false));
    }
    ringed = -1;
    ShowTurn(0, std::vector<int>(static_cast<size_t>(table.Count()), 0));
}

QString PlayersStrip::TurnText(const Player& player) {
    return player.Computer ? QStringLiteral("%1's turn, the computer plays").arg(player.Name)
                           : QStringLiteral("%1's turn").arg(player.Name);
}

QString PlayersStrip::WinnersText(const Players& players, const std::vector<int>& winners) {
    return WinnersLine(players, winners, AsIs);
}

// The whole text, even where the label shows a shortened name.
QString PlayersStrip::PairsText(int place) const { return scores.at(place)->accessibleName(); }

void PlayersStrip::MakeBeginsLabel(QGridLayout* grid) {
    beginsLabel = new QLabel(this);
    beginsLabel->setObjectName(QStringLiteral("lblBegins"));
    beginsLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(beginsLabel, 0, 2);
}

void PlayersStrip::ShowBeginner(int place) {
    const Player& player = table.At(place);
    const QString text = QStringLiteral("%1 begins").arg(player.Name);
    Say(beginsLabel, player.Computer ? text + QStringLiteral(", the computer plays") : text, text);
    beginsLabel->show();
}

QString PlayersStrip::BeginnerText() const { return beginsLabel->text(); }

QString PlayersStrip::Headline() const { return headlineLabel->accessibleName(); }

void PlayersStrip::ShowPairs(const std::vector<int>& pairs) {
    for (int i = 0; i < table.Count() && i < static_cast<int>(pairs.size()); ++i) {
        const int n = pairs[static_cast<size_t>(i)];
        const QString name = table.At(i).Name;
        const QString spoken = QStringLiteral("%1, %2 %3").arg(name).arg(n).arg(n == 1 ? "pair" : "pairs");
        scoreLines[i] = {name, QStringLiteral(": %1").arg(n)};
        if (scores[i]->accessibleName() != spoken) Say(scores[i], spoken, scores[i]->text());
        scores[i]->setToolTip(spoken);
        FitPairs(i);
    }
}

// A player's name and pairs in the room the label has: the name elided only where it does not fit,
// the pairs always whole.
void PlayersStrip::FitPairs(int place) {
    QLabel* label = scores[place];
    const auto& [name, count] = scoreLines[place];
    const QFontMetrics metrics(label->font());
    const int room = label->contentsRect().width() - metrics.horizontalAdvance(count);
    QString shown = metrics.elidedText(name, Qt::ElideRight, std::max(0, room - metrics.horizontalAdvance(Isolated(QString()))));
    if (shown.isEmpty()) shown = QStringLiteral("\u2026");
    label->setText(Isolated(shown) + count);
}

// The headline whole in the room it has: in the strip's large bold type where it fits, in a smaller
// size of the same type where it does not, and over two lines at the smallest. A shared win that
// does not fit even so says how many share it, beside their tokens (a screen reader hears the names).
void PlayersStrip::FitHeadline() {
    const QRect room = headlineLabel->contentsRect();
    QFont font = headlineLabel->font();
    // The largest size at which the text stands on one line, or else on lines that fit at the smallest.
    const auto fit = [&](const QString& text, bool& wraps) {
        wraps = false;
        for (int points = HeadlinePoints; points >= SmallestHeadlinePoints; --points) {
            font.setPointSize(points);
            if (QFontMetrics(font).horizontalAdvance(text) <= room.width()) return true;
        }
        wraps = true;
        const QRect needs = QFontMetrics(font).boundingRect(room, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text);
        return needs.height() <= room.height() && needs.width() <= room.width();
    };
    bool wraps = false;
    QString shown = headlineShown;
    if (!fit(shown, wraps) && !headlineShort.isEmpty()) {
        shown = headlineShort;
        fit(shown, wraps);
    }
    headlineLabel->setFont(font);
    headlineLabel->setWordWrap(wraps);
    headlineLabel->setText(shown);
}

// The ring moves to the player whose turn it is; -1 rings nobody.
void PlayersStrip::RingTurn(int current) {
    if (current == ringed) return;
    for (int i = 0; i < table.Count(); ++i)
        if (i == current || i == ringed) tokens[i]->setPixmap(RowToken(table.At(i), i == current));
    ringed = current;
}

bool PlayersStrip::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        if (watched == headlineLabel) FitHeadline();
        for (int i = 0; i < scores.size(); ++i)
            if (watched == scores[i]) FitPairs(i);
    }
    return QWidget::eventFilter(watched, event);
}

void PlayersStrip::ShowTurn(int current, const std::vector<int>& pairs) {
    const Player& player = table.At(current);
    tokenLabel->setFixedSize(BigToken, BigToken);
    tokenLabel->setPixmap(TokenPixmap(player, BigToken));
    tokenLabel->setAccessibleName(QStringLiteral("%1's token").arg(player.Name));
    headlineShort.clear();
    headlineShown = player.Computer ? QStringLiteral("%1 is playing").arg(Isolated(player.Name))
                                    : QStringLiteral("%1's turn").arg(Isolated(player.Name));
    Say(headlineLabel, TurnText(player), headlineShown);
    FitHeadline();
    ShowPairs(pairs);
    RingTurn(current);
}

void PlayersStrip::ShowWinners(const std::vector<int>& winners, const std::vector<int>& pairs) {
    if (winners.empty()) return;
    // Who began is of the game in play: the end's text takes its room.
    beginsLabel->hide();
    // Every winner's token side by side, large, and smaller where several would take more than a
    // third of the strip from the text beside them.
    const int gap = 4, n = static_cast<int>(winners.size());
    const int size = width() > 0 ? std::clamp((width() / 3 - (n - 1) * gap) / n, SmallToken, BigToken) : BigToken;
    QPixmap all(n * size + (n - 1) * gap, BigToken);
    all.fill(Qt::transparent);
    {
        QPainter p(&all);
        for (int i = 0; i < n; ++i)
            p.drawPixmap(i * (size + gap), (BigToken - size) / 2, TokenPixmap(table.At(winners[static_cast<size_t>(i)]), size));
    }
    tokenLabel->setFixedSize(all.size());
    tokenLabel->setPixmap(all);
    headlineShown = WinnersLine(table, winners, Isolated);
    static const char* const Counted[] = {"", "", "Two", "Three", "Four"};
    headlineShort = n > 1 ? QStringLiteral("%1 players share the win!").arg(QLatin1String(Counted[std::min(n, 4)])) : QString();
    Say(headlineLabel, WinnersText(table, winners), headlineShown);
    // The tokens take more of the row: the headline is fitted again once the row is laid out.
    if (layout()) layout()->activate();
    FitHeadline();
    ShowPairs(pairs);
    RingTurn(-1);
}
