#pragma once

class frmArena;

// Attaches to the window what goes beyond its form: keyboard play, switch scanning and the screen
// reader's view of the game. The window owns what is attached; it plays the same without it.
void AttachRooms(frmArena& arena);
