// A loadable library that is no sound module: it exports no player factory.
extern "C" __attribute__((visibility("default"))) int TwindleNotASoundModule() { return 0; }
