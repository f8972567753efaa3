// SDL's own JavaScript calls two of Emscripten's library functions that
// nothing else pulls into a program that links SDL statically.
mergeInto(LibraryManager.library, {
  mamori_sdl_needs__deps: ["$autoResumeAudioContext", "$dynCall"],
  mamori_sdl_needs: function () {},
});
