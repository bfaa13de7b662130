#include "app/rooms.h"

#include "access/screenreaderview.h"
#include "arena/frmarena.h"
#include "ownsets/ownsetsroom.h"
#include "players/playersroom.h"
#include "progress/progressroom.h"

void AttachRooms(frmArena& arena) {
    new ScreenReaderView(&arena);
    new OwnSetsRoom(&arena);
    auto* players = new PlayersRoom(&arena);
    auto* progress = new ProgressRoom(&arena);
    // With two or more players, one row of the record for each: their name, pairs and the
    // computer's strength; one player is recorded as "Player".
    progress->SetPlayersSource([players] {
        std::vector<PlayerOutcome> rows;
        const Players& table = players->Table();
        if (table.Count() < 2) return rows;
        for (int place = 0; place < table.Count(); ++place) {
            const Player& p = table.At(place);
            rows.push_back({p.Name, players->ThisTurns().Pairs(place), std::nullopt,
                            p.Computer ? std::optional<int>(int(*p.Computer)) : std::nullopt});
        }
        return rows;
    });
}
