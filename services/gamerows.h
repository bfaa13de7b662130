#pragma once

#include "services/progressrecord.h"

class QSqlQuery;

// A game's row as the record and the school's server both keep it: the same columns, in this order,
// on either engine, so that one query text reads both.
inline constexpr const char* GameColumns = "ended_at, player, image_set, own_set, level, strategy, scored, pairs, "
                                           "tiles_turned, seconds, score, verdict, computer_strength";
// The game of a row whose first columns are GameColumns, in their order.
GameRecord GameFromRow(const QSqlQuery& row);
