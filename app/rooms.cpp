#include "app/rooms.h"

#include "access/screenreaderview.h"
#include "arena/frmarena.h"
#include "ownsets/ownsetsroom.h"
#include "players/playersroom.h"
#include "seteditor/seteditor.h"
#include "sets/setfolder.h"

namespace {

// Make a Set… and Edit Set… open the set editor over the window; a save tells the own-sets room.
void OpenSetEditor(frmArena& arena, OwnSetsRoom* room, const QString& folder) {
    auto* editor = new SetEditor(OwnSetsRoot(), folder, &arena);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(editor, &SetEditor::Saved, room, &OwnSetsRoom::SetSaved);
    editor->open();
}

} // namespace

void AttachRooms(frmArena& arena) {
    new ScreenReaderView(&arena);
    auto* sets = new OwnSetsRoom(&arena);
    QObject::connect(sets, &OwnSetsRoom::MakeSetAsked, &arena, [&arena, sets] { OpenSetEditor(arena, sets, {}); });
    QObject::connect(sets, &OwnSetsRoom::EditSetAsked, &arena,
                     [&arena, sets](const QString& folder) { OpenSetEditor(arena, sets, folder); });
    new PlayersRoom(&arena);
}
