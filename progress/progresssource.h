#pragma once

#include "services/progressrecord.h"

#include <QString>
#include <QStringList>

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

// The module's factory: a Progress window over the source, which it then owns.
using ProgressWindowFactory = QDialog* (*)(ProgressSource* source, QWidget* parent);
inline constexpr const char* ProgressWindowFactoryName = "TwindleMakeProgressWindow";
