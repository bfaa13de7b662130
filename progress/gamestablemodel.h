#pragma once

#include "services/progressrecord.h"

#include <QAbstractTableModel>
#include <vector>

// The games of the Progress window's table, newest first, in the columns of the CSV export.
class GamesTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void SetGames(std::vector<GameRecord> games);
    const std::vector<GameRecord>& Games() const { return games; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<GameRecord> games;
};
