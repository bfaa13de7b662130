#pragma once

#include "progress/progresssource.h"

// The record itself as the window's source: every question goes to the record's thread and is
// answered later, so that the window's thread never waits on the database. It holds no class:
// a question about one, or about no image set, finds nothing.
class RecordSource : public ProgressSource {
public:
    explicit RecordSource(ProgressRecord& record) : record(record) {}
    void State(QObject* context, Answer<RecordState> answer) override { record.AskState(context, std::move(answer)); }
    void Players(const QString& className, QObject* context, Answer<QStringList> answer) override {
        if (!className.isEmpty()) return answer({});
        record.AskPlayers(context, std::move(answer));
    }
    void ImageSets(const QString& className, const QString& player, QObject* context,
                   Answer<std::vector<ImageSetKey>> answer) override {
        if (!className.isEmpty()) return answer({});
        record.AskImageSets(player, context, std::move(answer));
    }
    void Games(const QString& className, const QString& player, const std::optional<ImageSetKey>& set, QObject* context,
               Answer<std::vector<GameRecord>> answer) override {
        if (!className.isEmpty() || !set) return answer({});
        record.AskGames(player, set->first, set->second, context, std::move(answer));
    }
    void Forget(const QString& className, const QString& player, QObject* context, Answer<bool> answer) override {
        if (!className.isEmpty()) return answer(false);
        record.AskForget(player, context, std::move(answer));
    }

private:
    ProgressRecord& record;
};

// The record as a source that answers at once, waiting for the record's thread: for the tests and
// the benchmark that look at the window's rows the moment it is made, never the window the game shows.
class WaitingRecordSource : public ProgressSource {
public:
    explicit WaitingRecordSource(ProgressRecord& record) : record(record) {}
    void State(QObject*, Answer<RecordState> answer) override {
        const auto aside = record.TakeMovedAside();
        answer(RecordState{record.IsOpen(), aside, record.RefusedLink(), record.CanOnlyBeRead()});
    }
    void Players(const QString& className, QObject*, Answer<QStringList> answer) override {
        answer(className.isEmpty() ? record.Players() : QStringList());
    }
    void ImageSets(const QString& className, const QString& player, QObject*, Answer<std::vector<ImageSetKey>> answer) override {
        answer(className.isEmpty() ? record.ImageSets(player) : std::vector<ImageSetKey>());
    }
    void Games(const QString& className, const QString& player, const std::optional<ImageSetKey>& set, QObject*,
               Answer<std::vector<GameRecord>> answer) override {
        answer(className.isEmpty() && set ? record.Games(player, set->first, set->second) : std::vector<GameRecord>());
    }
    void Forget(const QString& className, const QString& player, QObject*, Answer<bool> answer) override {
        answer(className.isEmpty() && record.Forget(player));
    }

private:
    ProgressRecord& record;
};
