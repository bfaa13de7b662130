#pragma once

#include "progress/progresssource.h"

// The record itself as the window's source.
class RecordSource : public ProgressSource {
public:
    explicit RecordSource(ProgressRecord& record) : record(record) {}
    bool IsOpen() const override { return record.IsOpen(); }
    std::optional<QString> TakeMovedAside() override { return record.TakeMovedAside(); }
    std::optional<QString> RefusedLink() const override { return record.RefusedLink(); }
    QStringList Players() const override { return record.Players(); }
    std::vector<std::pair<QString, bool>> ImageSets(const QString& player) const override { return record.ImageSets(player); }
    std::vector<GameRecord> Games(const QString& player, const QString& imageSet, bool ownSet) const override {
        return record.Games(player, imageSet, ownSet);
    }
    bool Forget(const QString& player) override { return record.Forget(player); }

private:
    ProgressRecord& record;
};
