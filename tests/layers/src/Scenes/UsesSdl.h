// Breaks the layers on purpose: SDL outside its backend.
#include <SDL2/SDL.h>
#include <SDL_ttf.h>
