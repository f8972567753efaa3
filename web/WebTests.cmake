# Test programs of the browser build, run by node (ctest in build/web-build).
# A test that only a native system can pass (processes, a display, the
# file system's own corners) is left out by name with the reason beside it.
function(mamori_web_test name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} mamori_sdl_linked GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE MAMORI_BINARY_DIR="${CMAKE_BINARY_DIR}"
                                               MAMORI_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  target_link_options(${name} PRIVATE ${MAMORI_WEB_NODE_LINK_FLAGS})
  set_target_properties(${name} PROPERTIES SUFFIX ".js")
  set(filter "")
  if(MAMORI_WEB_TEST_SKIP_${name})
    string(REPLACE ";" ":" skipped "${MAMORI_WEB_TEST_SKIP_${name}}")
    set(filter "--gtest_filter=-${skipped}")
  endif()
  add_test(NAME web_${name} COMMAND node --no-experimental-fetch $<TARGET_FILE:${name}> ${filter})
  set_tests_properties(web_${name} PROPERTIES TIMEOUT 600)
endfunction()

mamori_web_test(test_core platform/core mamori_platform)
mamori_web_test(test_nav platform/nav mamori_platform)
mamori_web_test(test_physics platform/physics mamori_platform)
mamori_web_test(test_tween platform/tween mamori_platform)
mamori_web_test(test_progress progress mamori_progress)
mamori_web_test(test_battle battle mamori_content)
mamori_web_test(test_friends friends mamori_content)
