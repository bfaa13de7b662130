#include "app/rungame.h"

int main(int argc, char** argv) { return RunGame(argc, argv); }
