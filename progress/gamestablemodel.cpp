/*
 * Serves finished games to a table view, with cells and column headings both taken from
 * ProgressRecord's CSV functions so that they stay in step.
 */
#include "progress/gamestablemodel.h"

#include <QStringList>

namespace {

// The CSV export and the table share one text per cell.
QStringList Cells(const GameRecord& g) { return ProgressRecord::CsvFields(g); }

} // namespace

void GamesTableModel::SetGames(std::vector<GameRecord> newGames) {
    // The reset makes views drop indexes into the old rows.
    beginResetModel();
    games = std::move(newGames);
    endResetModel();
}

// Rows have no children, so a valid parent has none.
int GamesTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(games.size()); }

int GamesTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(ProgressRecord::CsvHeader().size());
}

QVariant GamesTableModel::data(const QModelIndex& index, int role) const {
    // The row is checked here; a column out of range yields an empty string through value().
    if (!index.isValid() || size_t(index.row()) >= games.size()) return {};
    if (role == Qt::DisplayRole) return Cells(games[size_t(index.row())]).value(index.column());
    if (role == Qt::TextAlignmentRole && index.column() >= 7 && index.column() <= 10)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant GamesTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return ProgressRecord::CsvHeader().value(section);
    // Rows are numbered from 1.
    return section + 1;
}
