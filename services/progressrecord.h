#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// One finished game as the record keeps it. Level, strategy and the computer's strength are the
// game's own codes (level 1 to 3, 1 Direct Match and 2 Type Match, strength 1 weak to 3 strong).
struct GameRecord {
    QDateTime ended;           // when the game ended, kept in UTC to the millisecond
    QString player;            // the player's name, "Player" for one seat under its default name
    QString imageSet;          // a built-in set's key (the catalogue of choices) or an own set's name
    bool ownSet = false;       // an own set, so that one named like a built-in set stays apart
    int level = 1;
    int strategy = 1;
    bool scored = false;
    int pairs = 0;
    int tilesTurned = 0;       // intClicks at the game's end; with several players, this player's own
    int seconds = 0;
    std::optional<int> score;  // where scored
    QString verdict;           // where scored, else empty
    std::optional<int> computerStrength; // on every row of a game the computer played

    bool operator==(const GameRecord&) const = default;
};

// The record of every finished game, in an SQLite file. Opening it checks and, where needed,
// upgrades the file; a file that is damaged or no database is moved aside and a new one started.
// Record() hands a game to a writing thread of the record's own and returns at once; each game is
// one transaction. Reading runs on the caller's thread over a connection of its own, beside the
// writer (the file is in WAL mode, so readers and the writer of another copy do not block).
class ProgressRecord {
public:
    explicit ProgressRecord(QString path);
    // Waits for the rows handed in at most CloseWait; see Close().
    ~ProgressRecord();
    ProgressRecord(const ProgressRecord&) = delete;
    ProgressRecord& operator=(const ProgressRecord&) = delete;

    // False when the file could not be opened nor started anew (a read-only folder, say): games
    // handed in are then lost, each with a line under twindle.progress.
    bool IsOpen() const;
    // The name the damaged file was moved to, once: the window tells the player, the next call
    // answers nothing.
    std::optional<QString> TakeMovedAside();
    // The link (or other file that is not a plain one) found in place of the record or of its log,
    // for which the record is not used: nothing is written through it.
    std::optional<QString> RefusedLink() const;

    void Record(const GameRecord& game);
    // Waits until every game handed in so far is written or lost, at most `wait`; true when done.
    bool WaitForWrites(std::chrono::milliseconds wait) const;
    // Called on the writing thread after each game is committed (tests and the window's refresh).
    void SetOnWritten(std::function<void(const GameRecord&)> onWritten);
    // Stops the writer: rows handed in are written while CloseWait lasts; a row still queued when
    // it ends is dropped (with a line), and one in the middle of its transaction rolls back when
    // the program ends, so that quitting is never held up by the record for more than a moment.
    void Close();
    static constexpr std::chrono::milliseconds CloseWait{500};
    static constexpr std::chrono::milliseconds BusyTimeout{5000};

    // The games of one player and one image set, newest first.
    std::vector<GameRecord> Games(const QString& player, const QString& imageSet, bool ownSet) const;
    QStringList Players() const;  // sorted
    // The image sets present, (name, own) sorted by name, built-in sets first on equal names;
    // of one player when a name is given.
    std::vector<std::pair<QString, bool>> ImageSets(const QString& player = {}) const;
    // Deletes every game of the player after the games already handed in; false when it failed.
    bool Forget(const QString& player);

    const QString& Path() const;
    static constexpr int SchemaVersion = 2;

    // The rows as a spreadsheet reads them: UTF-8 with a byte order mark, a header row, one line
    // per game ending in CR LF, fields quoted where they hold a comma, a quote or a line break, and
    // a text field that begins like a formula (=, +, -, @, tab, carriage return) after an apostrophe.
    static QByteArray ToCsv(const std::vector<GameRecord>& games);
    // The column names, and one game's fields as shown (the time in local time), before quoting.
    static QStringList CsvHeader();
    static QStringList CsvFields(const GameRecord& game);

private:
    struct State;
    std::shared_ptr<State> state;
};
