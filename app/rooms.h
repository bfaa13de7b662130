#pragma once

class frmArena;

// Attaches to the window what goes beyond its form: the screen reader's view of the game, own image
// sets, players taking turns and the record of games. The window owns what is attached; it plays the
// same with or without it.
void AttachRooms(frmArena& arena);
