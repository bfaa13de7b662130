#pragma once

#include "model/players.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <utility>
#include <vector>

class QGridLayout;
class QLabel;

// The players' strip below the board: the token and name of the player whose turn it is, large,
// and every player's token, name and pairs so far. At the end of a game it names the winner or
// the winners with their tokens instead.
class PlayersStrip : public QWidget {
    Q_OBJECT
public:
    explicit PlayersStrip(QWidget* parent = nullptr);

    void SetTable(const Players& players);
    // The player whose turn it is, and every player's pairs, in their order at the table.
    void ShowTurn(int current, const std::vector<int>& pairs);
    void ShowWinners(const std::vector<int>& winners, const std::vector<int>& pairs);

    // What the strip says in large: "Maya's turn", "Pear is playing", "Maya wins!".
    QString Headline() const;
    // The text a screen reader hears and the speech service says when the turn changes.
    static QString TurnText(const Player& player);
    static QString WinnersText(const Players& players, const std::vector<int>& winners);
    QString PairsText(int place) const;
    // Who began the game in play, beside the headline for the whole game: "Maya begins".
    void ShowBeginner(int place);
    QString BeginnerText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MakeBeginsLabel(QGridLayout* grid);
    void ShowPairs(const std::vector<int>& pairs);
    void FitPairs(int place);
    void FitHeadline();
    void RingTurn(int current);

    Players table;
    QLabel* tokenLabel = nullptr;
    QLabel* headlineLabel = nullptr;
    QLabel* beginsLabel = nullptr;
    QList<QLabel*> tokens;
    QList<QLabel*> scores;
    QString headlineShown; // the headline as shown, its names isolated
    int ringed = -1; // the player whose small token is ringed
    QString headlineShort; // a shared win's headline without the names, where they do not fit
    std::pair<QString, QString> scoreLines[Players::MaxPlayers]; // each player's name and ": pairs"
};
