/*
 * Counts its live objects so that SDL_image starts with the first and stops with the last, and
 * balances each successful TTF_Init with one TTF_Quit.
 */
#include "platform/backend/SdlLibraries.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

namespace mamori {
namespace {
int g_users = 0;
}  // namespace

SdlLibraries::SdlLibraries() {
  if (g_users++ == 0) IMG_Init(IMG_INIT_PNG);
  // TTF_Init counts its own callers.
  if (TTF_Init() == 0)
    ttf_ = true;
  else
    ttfError_ = TTF_GetError();
}

SdlLibraries::~SdlLibraries() {
  if (ttf_) TTF_Quit();
  if (--g_users == 0) IMG_Quit();
}

}  // namespace mamori
