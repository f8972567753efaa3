# What every program of the page carries: the content the game reads (data,
# stages, pictures and sounds, not the builders' sources) in /content and the
# cut font in /fonts, packed into its data file at link time. Included once,
# from the top.
set(MAMORI_WEB_SITE_DIR "${MAMORI_WEB_SITE_DIR}" CACHE PATH "Where the page's files go")
if(NOT MAMORI_WEB_SITE_DIR)
  set(MAMORI_WEB_SITE_DIR ${CMAKE_BINARY_DIR}/site)
endif()

# Only the characters the game shows, cut from the Japanese font at build time.
set(MAMORI_WEB_FONT_SOURCE /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf CACHE FILEPATH
    "The font the page's subset is cut from")
set(font ${CMAKE_BINARY_DIR}/web-font/mamori-ja.ttf)
file(GLOB_RECURSE font_texts CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/content/*.json ${CMAKE_SOURCE_DIR}/content/*.cpp ${CMAKE_SOURCE_DIR}/content/*.h
  ${CMAKE_SOURCE_DIR}/battle/*.cpp ${CMAKE_SOURCE_DIR}/friends/*.cpp ${CMAKE_SOURCE_DIR}/progress/*.cpp
  ${CMAKE_SOURCE_DIR}/economy/*.cpp ${CMAKE_SOURCE_DIR}/story/*.cpp ${CMAKE_SOURCE_DIR}/presentation/*.cpp
  ${CMAKE_SOURCE_DIR}/debug/*.cpp ${CMAKE_SOURCE_DIR}/game/*.h ${CMAKE_SOURCE_DIR}/platform/*.cpp)
set(font_dirs content battle friends progress economy story presentation debug game platform app)
list(TRANSFORM font_dirs PREPEND ${CMAKE_SOURCE_DIR}/)
add_custom_command(OUTPUT ${font}
  COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/make_web_font.py ${MAMORI_WEB_FONT_SOURCE} ${font} ${font_dirs}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/make_web_font.py ${font_texts}
  COMMENT "Cutting the page's font down to the game's characters")
add_custom_target(mamori_web_font DEPENDS ${font})

# The content the game reads: data, stages, pictures and sounds (not the builders' sources).
set(content_dirs art data sounds stages)
set(preload "SHELL:--preload-file ${font}@/fonts/mamori-ja.ttf")
set(content_files)
foreach(dir ${content_dirs})
  list(APPEND preload "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content/${dir}@/content/${dir}")
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/${dir}/*)
  list(APPEND content_files ${files})
endforeach()


# A program for the page, written into `dir` with its data file.
function(mamori_web_page_program target dir)
  target_link_options(${target} PRIVATE ${MAMORI_WEB_PAGE_LINK_FLAGS} ${preload})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${dir} SUFFIX ".js")
  add_dependencies(${target} mamori_web_font)
  # The data file is made at link time: relink when the content changes.
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${content_files} ${font})
endfunction()
