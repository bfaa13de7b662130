#pragma once

#include "progress/progresssource.h"

// The record itself as the window's source: every question goes to the record's thread and is
// answered later, so that the window's thread never waits on the database.
class RecordSource : public ProgressSource {
public:
    explicit RecordSource(ProgressRecord& record) : record(record) {}
    void State(QObject* context, Answer<RecordState> answer) override { record.AskState(context, std::move(answer)); }
    void Players(QObject* context, Answer<QStringList> answer) override { record.AskPlayers(context, std::move(answer)); }
    void ImageSets(const QString& player, QObject* context, Answer<std::vector<std::pair<QString, bool>>> answer) override {
        record.AskImageSets(player, context, std::move(answer));
    }
    void Games(const QString& player, const QString& imageSet, bool ownSet, QObject* context,
               Answer<std::vector<GameRecord>> answer) override {
        record.AskGames(player, imageSet, ownSet, context, std::move(answer));
    }
    void Forget(const QString& player, QObject* context, Answer<bool> answer) override {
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
        answer(RecordState{record.IsOpen(), aside, record.RefusedLink()});
    }
    void Players(QObject*, Answer<QStringList> answer) override { answer(record.Players()); }
    void ImageSets(const QString& player, QObject*, Answer<std::vector<std::pair<QString, bool>>> answer) override {
        answer(record.ImageSets(player));
    }
    void Games(const QString& player, const QString& imageSet, bool ownSet, QObject*,
               Answer<std::vector<GameRecord>> answer) override {
        answer(record.Games(player, imageSet, ownSet));
    }
    void Forget(const QString& player, QObject*, Answer<bool> answer) override { answer(record.Forget(player)); }

private:
    ProgressRecord& record;
};
