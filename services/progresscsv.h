#pragma once

#include "services/progressrecord.h"

#include <QByteArray>
#include <QString>
#include <vector>

// A class's games as a spreadsheet reads them: the record's own file (ProgressRecord::ToCsv) with
// the class as a last column, so that a teacher's sheets of several classes can be put together
// and a sheet made for one pupil's file reads the class's file in the same columns.
QByteArray ClassCsv(const std::vector<GameRecord>& games, const QString& className);
