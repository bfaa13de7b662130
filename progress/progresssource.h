#pragma once

#include "services/progressrecord.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QtPlugin>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QDialog;
class QObject;
class QWidget;

// An image set as the record files it: its name, and whether it is an own set.
using ImageSetKey = std::pair<QString, bool>;

// The school's server as a teacher's machine sees it, once asked.
struct SchoolClasses {
    bool school = false;   // this machine reads a school's server; false: only its own record
    QStringList classes;   // the classes the teacher sees, sorted
    QString preferred;     // the class this machine's games are filed under
    QString error;         // why the server could not be read: the window shows this machine's record
};

// One pupil's line of a class overview.
struct PupilWeek {
    QString player;
    int gamesThisWeek = 0;
    std::optional<double> turnsPerPair;  // this week's tiles turned over its pairs cleared; none without a pair
    int games = 0;                       // every game of the pupil in the class
    bool operator==(const PupilWeek&) const = default;
};

// What the Progress window asks of the record of games. The window is loaded as a module of its
// own, so that its charts cost start-up nothing; it reaches the database only through this. Each
// answer comes on the window's thread, later (the record's own thread reads it) or at once from
// a source that has it at hand, and never once `context` is gone.
// A question names a class on the school's server, or this machine's record with an empty class;
// in a class an empty player means every pupil of it, and no image set means every set.
class ProgressSource {
public:
    template <typename T> using Answer = std::function<void(T)>;
    virtual ~ProgressSource() = default;
    // Once the record has opened; the name of a damaged file moved aside is told once.
    virtual void State(QObject* context, Answer<RecordState> answer) = 0;
    // The classes of a teacher's machine; a machine without a school answers at once that it has none.
    virtual void Classes(QObject*, Answer<SchoolClasses> answer) { answer({}); }
    virtual void Players(const QString& className, QObject* context, Answer<QStringList> answer) = 0;
    virtual void ImageSets(const QString& className, const QString& player, QObject* context,
                           Answer<std::vector<ImageSetKey>> answer) = 0;
    // Newest first.
    virtual void Games(const QString& className, const QString& player, const std::optional<ImageSetKey>& set,
                       QObject* context, Answer<std::vector<GameRecord>> answer) = 0;
    // Each pupil of the class, sorted, with the games that ended at or after `weekStart`.
    virtual void Overview(const QString&, const QDateTime&, QObject*, Answer<std::vector<PupilWeek>> answer) {
        answer({});
    }
    // True when the player's games are deleted (in a class: on the server and on this machine).
    virtual void Forget(const QString& className, const QString& player, QObject* context, Answer<bool> answer) = 0;
};

// The Progress window as the room drives it.
class ProgressView {
public:
    virtual ~ProgressView() = default;
    // The window itself, which the room shows, raises and lets close.
    virtual QDialog* Dialog() = 0;
    // Selects a player and an image set as the choosers do; false when not present.
    virtual bool Show(const QString& player, const QString& imageSet, bool ownSet) = 0;
    // Reads the record again, keeping the player and image set chosen: a game was recorded.
    virtual void Refresh() = 0;
};

// What the Progress window's module hands the game.
class ProgressWindowModule {
public:
    virtual ~ProgressWindowModule() = default;
    // A Progress window over the source, which it then owns.
    virtual ProgressView* MakeWindow(ProgressSource* source, QWidget* parent) = 0;
};
// The version changes with any change to the classes above.
Q_DECLARE_INTERFACE(ProgressWindowModule, "org.twindle.ProgressWindow/3")
