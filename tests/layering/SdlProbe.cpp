// Compiled with the game's include path by the layering test, which passes only when this fails.
#include <SDL.h>
