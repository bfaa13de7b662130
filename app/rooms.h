#pragma once

class frmArena;
class SpeechService;

// Attaches to the window what goes beyond its form: keyboard play, switch scanning, the screen
// reader's view of the game, own sets, players, the record of games, and its texts said aloud
// through speech (none when no speech service is given). The window owns what is attached; it plays
// the same without it.
void AttachRooms(frmArena& arena, SpeechService* speech = nullptr);
