# The browser build: the same game compiled by Emscripten, every library
# linked in statically (a page opens no modules), no threads. Configured by
# ./mamori.sh web with the wasm libraries that tools/web/deps.sh builds.

# The game unwinds content errors with an exception; Emscripten turns them off by default.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# What this toolchain's libc++ lacks (coroutines under std::, std::bit_cast,
# float to_chars/from_chars), added in front of it.
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:SHELL:-isystem ${CMAKE_SOURCE_DIR}/web/shims>")
# The coroutine shim's names are the ones this compiler still accepts, with a warning each.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)

# The static libraries' targets under the names the game uses.
macro(mamori_web_alias name)
  if(NOT TARGET ${name} AND TARGET ${name}-static)
    add_library(${name} INTERFACE IMPORTED)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES ${name}-static)
  endif()
endmacro()

# Link flags of a program that runs in the page (see web/WebContent.cmake for
# its data): memory that grows with the game, a file system for the saves.
set(MAMORI_WEB_PAGE_LINK_FLAGS
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sENVIRONMENT=web -sMINIFY_HTML=0
  "-sEXPORTED_RUNTIME_METHODS=['ccall','UTF8ToString','FS']"
  # What SDL's own JavaScript calls (the sound waits for the first touch or click).
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/glue/sdl_needs.js"
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=['mamori_sdl_needs']")
# A program run by node for tests and comparisons: the host's files as they are.
set(MAMORI_WEB_NODE_LINK_FLAGS -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sNODERAWFS=1
  -sENVIRONMENT=node -sEXIT_RUNTIME=1)

include(${CMAKE_SOURCE_DIR}/web/WebContent.cmake)

# SDL2_image's package asks for libpng even when it decodes PNG itself (its
# stb backend): a stand-in target answers that question.
if(NOT TARGET PNG::PNG)
  add_library(PNG::PNG INTERFACE IMPORTED)
endif()
