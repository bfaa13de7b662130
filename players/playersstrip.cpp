#include "players/playersstrip.h"

#include "players/tokens.h"

#include <QAccessible>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace {

constexpr int BigToken = 56;
constexpr int SmallToken = 22;
constexpr int Ring = 3; // the ring around the small token of the player whose turn it is
constexpr int NameWidth = 84;
constexpr int HeadlineWidth = 470; // the strip's width less the turn's token // pixels a name gets beside its small token before it is elided

// A name shortened with an ellipsis where the strip has no room for it whole.
QString Elided(const QLabel* label, const QString& text, int width) {
    return label->fontMetrics().elidedText(text, Qt::ElideRight, width);
}

// A label's new text, told to a screen reader as a change of its name.
void Say(QLabel* label, const QString& text, const QString& shown) {
    label->setText(shown);
    label->setAccessibleName(text);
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
    big.setPointSize(18);
    big.setBold(true);
    headlineLabel->setFont(big);
    headlineLabel->setMinimumWidth(1);
    headlineLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    grid->addWidget(headlineLabel, 0, 1);
    MakeBeginsLabel(grid);
    auto* row = new QHBoxLayout;
    row->setSpacing(3);
    grid->addLayout(row, 1, 1);
    grid->setColumnStretch(1, 1);
    for (int i = 0; i < Players::MaxPlayers; ++i) {
        auto* token = new QLabel(this);
        token->setObjectName(QStringLiteral("lblToken%1").arg(i + 1));
        token->setFixedSize(SmallToken + 2 * Ring, SmallToken + 2 * Ring);
        auto* score = new QLabel(this);
        score->setObjectName(QStringLiteral("lblPairs%1").arg(i + 1));
        score->setFixedWidth(NameWidth);
        row->addWidget(token);
        row->addWidget(score);
        tokens << token;
        scores << score;
    }
    row->addStretch(1);
    SetTable(Players());
}

void PlayersStrip::SetTable(const Players& players) {
    table = players;
    for (int i = 0; i < Players::MaxPlayers; ++i) {
        const bool seated = i < table.Count();
        tokens[i]->setVisible(seated);
        scores[i]->setVisible(seated);
    }
    ShowTurn(0, std::vector<int>(static_cast<size_t>(table.Count()), 0));
}

QString PlayersStrip::TurnText(const Player& player) {
    return player.Computer ? QStringLiteral("%1's turn, the computer plays").arg(player.Name)
                           : QStringLiteral("%1's turn").arg(player.Name);
}

QString PlayersStrip::WinnersText(const Players& players, const std::vector<int>& winners) {
    if (winners.size() == 1) return QStringLiteral("%1 wins!").arg(players.At(winners.front()).Name);
    QStringList names;
    for (const int w : winners) names << players.At(w).Name;
    const QString last = names.takeLast();
    return QStringLiteral("%1 and %2 share the win!").arg(names.join(QStringLiteral(", ")), last);
}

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
}

QString PlayersStrip::BeginnerText() const { return beginsLabel->text(); }

QString PlayersStrip::Headline() const { return headlineLabel->accessibleName(); }

void PlayersStrip::ShowPairs(const std::vector<int>& pairs) {
    for (int i = 0; i < table.Count() && i < static_cast<int>(pairs.size()); ++i) {
        const int n = pairs[static_cast<size_t>(i)];
        const QString name = table.At(i).Name;
        const QString spoken = QStringLiteral("%1, %2 %3").arg(name).arg(n).arg(n == 1 ? "pair" : "pairs");
        const QString count = QStringLiteral(": %1").arg(n);
        const QString shown = Elided(scores[i], name, NameWidth - scores[i]->fontMetrics().horizontalAdvance(count)) + count;
        if (scores[i]->accessibleName() != spoken) Say(scores[i], spoken, shown);
        scores[i]->setToolTip(spoken);
    }
}

void PlayersStrip::ShowTurn(int current, const std::vector<int>& pairs) {
    const Player& player = table.At(current);
    tokenLabel->setFixedSize(BigToken, BigToken);
    tokenLabel->setPixmap(TokenPixmap(player, BigToken));
    tokenLabel->setAccessibleName(QStringLiteral("%1's token").arg(player.Name));
    const QString headline = player.Computer ? QStringLiteral("%1 is playing").arg(player.Name)
                                             : QStringLiteral("%1's turn").arg(player.Name);
    Say(headlineLabel, TurnText(player), Elided(headlineLabel, headline, HeadlineWidth));
    ShowPairs(pairs);
    MarkCurrent(current);
}

// The row's small tokens, the current player's (-1: none) in a ring of their own colour.
void PlayersStrip::MarkCurrent(int current) {
    for (int i = 0; i < table.Count(); ++i) {
        const Player& player = table.At(i);
        QPixmap drawn(SmallToken + 2 * Ring, SmallToken + 2 * Ring);
        drawn.fill(Qt::transparent);
        QPainter p(&drawn);
        p.drawPixmap(Ring, Ring, TokenPixmap(player, SmallToken));
        if (i == current) {
            const TokenColour* colour = TokenColourNamed(player.Colour);
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromRgb(colour ? colour->Rgb : qRgb(0, 0, 0)));
            const QRect all = drawn.rect();
            p.drawRect(all.left(), all.top(), all.width(), Ring);
            p.drawRect(all.left(), all.bottom() - Ring + 1, all.width(), Ring);
            p.drawRect(all.left(), all.top(), Ring, all.height());
            p.drawRect(all.right() - Ring + 1, all.top(), Ring, all.height());
        }
        p.end();
        tokens[i]->setPixmap(drawn);
    }
}

void PlayersStrip::ShowWinners(const std::vector<int>& winners, const std::vector<int>& pairs) {
    if (winners.empty()) return;
    // Every winner's token, large, side by side.
    const int gap = 4, n = static_cast<int>(winners.size());
    QPixmap all(n * BigToken + (n - 1) * gap, BigToken);
    all.fill(Qt::transparent);
    {
        QPainter p(&all);
        for (int i = 0; i < n; ++i) p.drawPixmap(i * (BigToken + gap), 0, TokenPixmap(table.At(winners[static_cast<size_t>(i)]), BigToken));
    }
    tokenLabel->setFixedSize(all.size());
    tokenLabel->setPixmap(all);
    const QString text = WinnersText(table, winners);
    Say(headlineLabel, text, Elided(headlineLabel, text, HeadlineWidth + BigToken - all.width()));
    ShowPairs(pairs);
    MarkCurrent(-1);
}
