# The game for the page (build/web/ with its data package, font and page
# files beside it) and for node (the same program on the host's files, for
# tests that compare it with the native build). Included from app/.

add_executable(mamori main.cpp)
target_link_libraries(mamori PRIVATE mamori_app mamori_sdl_linked)
target_link_options(mamori PRIVATE "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/glue/store.js")
set_property(TARGET mamori APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/glue/store.js)
mamori_web_page_program(mamori ${MAMORI_WEB_SITE_DIR})

# The page's own files, copied beside the program.
file(GLOB_RECURSE site_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/site/*)
set(site_copies)
foreach(src ${site_files})
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/web/site ${src})
  set(dst ${MAMORI_WEB_SITE_DIR}/${rel})
  add_custom_command(OUTPUT ${dst} COMMAND ${CMAKE_COMMAND} -E copy_if_different ${src} ${dst} DEPENDS ${src})
  list(APPEND site_copies ${dst})
endforeach()
add_custom_target(mamori_web_site ALL DEPENDS ${site_copies})

add_executable(mamori_node main.cpp)
target_link_libraries(mamori_node PRIVATE mamori_app mamori_sdl_linked)
target_link_options(mamori_node PRIVATE ${MAMORI_WEB_NODE_LINK_FLAGS})
set_target_properties(mamori_node PROPERTIES SUFFIX ".js")
