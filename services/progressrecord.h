#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

class QObject;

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
    QString verdict;           // where scored, the verdict's key (model/score.h), else empty
    std::optional<int> computerStrength; // on every row of a game the computer played

    bool operator==(const GameRecord&) const = default;
};

// What the record says of itself once it has opened: whether games are recorded, the name the
// damaged file was moved to (told once), the link refused in place of the record, and whether its
// games can be read although none can be added.
struct RecordState {
    bool open = false;
    std::optional<QString> movedAside;
    std::optional<QString> refusedLink;
    bool readOnly = false;
};

// The record of every finished game, in an SQLite file. Opening it checks and, where needed,
// upgrades the file; a file that is damaged or no database is moved aside and a new one started.
// One thread of the record's own owns its connection and does everything in the order asked:
// opening, writing (each game one transaction, under an id of its own), reading, forgetting, and
// handing out and marking the games a school's sender takes (RecordOutbox). Record() returns at once;
// the Ask... calls answer later on the asking thread, so that the window's thread never waits;
// the plain calls wait for their answer (the tests, the benchmark, a copy without a window).
class ProgressRecord {
public:
    // Opens the record before returning.
    explicit ProgressRecord(QString path);
    // Starts opening the record and returns at once; games handed in are written once it is open.
    struct InBackground {};
    ProgressRecord(QString path, InBackground);
    // Waits for the rows handed in at most CloseWait; see Close().
    ~ProgressRecord();
    ProgressRecord(const ProgressRecord&) = delete;
    ProgressRecord& operator=(const ProgressRecord&) = delete;

    // Whether the opening has ended, without waiting; WaitUntilOpen waits for it.
    bool HasOpened() const;
    void WaitUntilOpen() const;
    // False when the file could not be opened nor started anew (a read-only folder, say): games
    // handed in are then lost, each with a line under twindle.progress. Waits for the opening.
    bool IsOpen() const;
    // The name the damaged file was moved to, once: the window tells the player, the next call
    // answers nothing. Until it is taken it is kept in a small file beside the record, so that a
    // later run tells it when this one did not.
    std::optional<QString> TakeMovedAside();
    // True when the record's games are read but none can be added (a file or folder the player may
    // not write); IsOpen is then false. Waits for the opening.
    bool CanOnlyBeRead() const;
    // The link (or other file that is not a plain one) found in place of the record or of its log,
    // for which the record is not used: nothing is written through it.
    std::optional<QString> RefusedLink() const;

    void Record(const GameRecord& game);
    // Waits until every game handed in so far is written or lost, at most `wait`; true when done.
    bool WaitForWrites(std::chrono::milliseconds wait) const;
    // Called on the record's thread after each game is committed (tests and the window's refresh).
    void SetOnWritten(std::function<void(const GameRecord&)> onWritten);
    // Stops the record's thread: rows handed in are written while CloseWait lasts; a row still
    // queued when it ends is dropped (with a line), and one in the middle of its transaction rolls
    // back when the program ends, so that quitting is never held up by the record for more than a moment.
    void Close();
    static constexpr std::chrono::milliseconds CloseWait{500};
    static constexpr std::chrono::milliseconds BusyTimeout{5000};

    // The answers of the Ask... calls come on the asking thread's event loop, in the order asked,
    // and never once `context` is gone; a closed record answers as one that is not open.
    template <typename T> using Answer = std::function<void(T)>;
    void AskState(QObject* context, Answer<RecordState> answer);  // takes the moved-aside name
    void AskPlayers(QObject* context, Answer<QStringList> answer) const;
    void AskImageSets(const QString& player, QObject* context, Answer<std::vector<std::pair<QString, bool>>> answer) const;
    void AskGames(const QString& player, const QString& imageSet, bool ownSet, QObject* context,
                  Answer<std::vector<GameRecord>> answer) const;
    void AskForget(const QString& player, QObject* context, Answer<bool> answer);

    // The games of one player and one image set, newest first.
    std::vector<GameRecord> Games(const QString& player, const QString& imageSet, bool ownSet) const;
    QStringList Players() const;  // sorted
    // The image sets present, (name, own) sorted by name, built-in sets first on equal names;
    // of one player when a name is given.
    std::vector<std::pair<QString, bool>> ImageSets(const QString& player = {}) const;
    // Deletes every game of the player after the games already handed in; false when it failed.
    bool Forget(const QString& player);

    const QString& Path() const;
    static constexpr int SchemaVersion = 4;
    // A game's end as the record keeps it: UTC to the millisecond, yyyy-MM-ddTHH:mm:ss.zzzZ.
    static QString TimeText(const QDateTime& t);

    // What a sender to the school's server asks of this record; see RecordOutbox.
    class RecordOutbox Outbox() const;

    // The rows as a spreadsheet reads them: UTF-8 with a byte order mark, a header row, one line
    // per game ending in CR LF, fields quoted where they hold a comma, a quote or a line break, and
    // a text field that begins like a formula (=, +, -, @, tab, carriage return) after an apostrophe.
    static QByteArray ToCsv(const std::vector<GameRecord>& games);
    // The column names, and one game's fields as shown (the time in local time), before quoting.
    static QStringList CsvHeader();
    static QStringList CsvFields(const GameRecord& game);

    // What the record's thread keeps; its jobs hold it, so that it outlives a close that did not wait.
    struct State;

private:
    std::shared_ptr<State> state;
};

// A finished game as the record keeps it for the school's server: under the id it was given when
// it was recorded, so that the server keeps it once however often it is sent.
struct UnsentGame {
    QString id;
    GameRecord game;
};

// What a sender to the school's server asks of the record: done on the record's thread in its
// order, the calls waiting for their answer. It shares the record's state, so that a sender still
// waiting on the network when the game closes never reaches a record that is gone; a closed
// record, or one that is not open, answers none.
class RecordOutbox {
public:
    // Up to `most` games not yet sent, in the order they were recorded; none when the record is
    // closed or not open (an empty list when every game is sent).
    std::optional<std::vector<UnsentGame>> TakeUnsent(int most) const;
    // Marks the games sent, once the server has committed them; false when that was not written.
    bool MarkSent(const QStringList& ids) const;
    // Called on the record's thread after each game is committed, for as long as the record lives.
    void SetOnCommitted(std::function<void()> committed) const;

private:
    friend class ProgressRecord;
    std::shared_ptr<ProgressRecord::State> state;
};
