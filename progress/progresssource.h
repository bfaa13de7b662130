#pragma once

#include "services/progressrecord.h"

#include <QString>
#include <QStringList>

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

// The module's factory: a Progress window over the source, which it then owns.
using ProgressWindowFactory = QDialog* (*)(ProgressSource* source, QWidget* parent);
inline constexpr const char* ProgressWindowFactoryName = "TwindleMakeProgressWindow";
