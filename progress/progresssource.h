#pragma once

#include "services/progressrecord.h"

#include <QString>
#include <QStringList>
#include <QtPlugin>

#include <optional>
#include <utility>
#include <vector>

class QDialog;
class QWidget;

// What the Progress window asks of the record of games. The window is loaded as a module of its
// own, so that its charts cost start-up nothing; it reaches the database only through this.
class ProgressSource {
public:
    virtual ~ProgressSource() = default;
    virtual bool IsOpen() const = 0;
    virtual std::optional<QString> TakeMovedAside() = 0;
    virtual std::optional<QString> RefusedLink() const = 0;
    virtual QStringList Players() const = 0;
    virtual std::vector<std::pair<QString, bool>> ImageSets(const QString& player) const = 0;
    virtual std::vector<GameRecord> Games(const QString& player, const QString& imageSet, bool ownSet) const = 0;
    virtual bool Forget(const QString& player) = 0;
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
