#pragma once

#include "services/progressrecord.h"

#include <QString>
#include <QStringList>
#include <QtPlugin>

#include <functional>
#include <utility>
#include <vector>

class QDialog;
class QObject;
class QWidget;

// What the Progress window asks of the record of games. The window is loaded as a module of its
// own, so that its charts cost start-up nothing; it reaches the database only through this. Each
// answer comes on the window's thread, later (the record's own thread reads it) or at once from
// a source that has it at hand, and never once `context` is gone.
class ProgressSource {
public:
    template <typename T> using Answer = std::function<void(T)>;
    virtual ~ProgressSource() = default;
    // Once the record has opened; the name of a damaged file moved aside is told once.
    virtual void State(QObject* context, Answer<RecordState> answer) = 0;
    virtual void Players(QObject* context, Answer<QStringList> answer) = 0;
    virtual void ImageSets(const QString& player, QObject* context, Answer<std::vector<std::pair<QString, bool>>> answer) = 0;
    virtual void Games(const QString& player, const QString& imageSet, bool ownSet, QObject* context,
                       Answer<std::vector<GameRecord>> answer) = 0;
    // True when the player's games are deleted.
    virtual void Forget(const QString& player, QObject* context, Answer<bool> answer) = 0;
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
// The version changes with any change to the three classes above.
Q_DECLARE_INTERFACE(ProgressWindowModule, "org.twindle.ProgressWindow/1")
