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

# Node's file system under the wasm program has no FIFOs, hard links or
# settable file times, and stderr is not a descriptor to redirect: the tests
# that make those set up what a browser cannot have either.
set(MAMORI_WEB_TEST_SKIP_test_core
  FilesIo.OnlyARegularFileOrNothingIsReplaced
  LogTest.EchoFromWarningShowsWarningsAndErrorsButKeepsEveryEntry
  StderrCaptureTest.TakesWhatIsWrittenToTheDescriptorAsLinesAndGivesStderrBack)
set(MAMORI_WEB_TEST_SKIP_test_progress
  PreferenceStoreTest.AFileThatCannotBeReadRunsOnDefaultsAndIsNeverWritten
  PreferenceStoreTest.AFlushReplacesTheFileInsteadOfWritingIntoIt
  PreferenceStoreTest.TemporaryFilesLeftByACrashAreRemovedAtTheNextLoad)
mamori_web_test(test_core platform/core mamori_platform)
mamori_web_test(test_nav platform/nav mamori_platform)
mamori_web_test(test_physics platform/physics mamori_platform)
mamori_web_test(test_tween platform/tween mamori_platform)
mamori_web_test(test_progress progress mamori_progress)
mamori_web_test(test_battle battle mamori_content)
mamori_web_test(test_friends friends mamori_content)
# No sound under node: SDL's dummy driver needs an audio thread, and the
# browser build has no threads (in a page the browser's own audio runs it).
set(MAMORI_WEB_TEST_SKIP_test_content
  SkillContentTest.EachSoundTemplatePlaysItsOwnClipWhenCreated
  StageSelectSceneTest.MenuScenesBuildWithoutErrorsAndTheirArtExists)
# The echo to the terminal is read back through stderr's descriptor, and
# the files a command refuses are FIFOs: neither exists under node.
set(MAMORI_WEB_TEST_SKIP_test_app
  PlayCommandTest.AContentErrorMakesTheRunFail
  PlayCommandTest.TheLogsPlainLinesReachTheTerminalOnlyWithVerbose
  SaveCommandTest.ASaveFileThatExistsButCannotBeReadIsAnErrorNotAnEmptyTable
  ScreenshotCommandTest.AContentErrorFailsThePictureRun
  ScreenshotCommandTest.RefusesATargetThatIsNotARegularFile)
mamori_web_test(test_content content mamori_content)
mamori_web_test(test_app app mamori_app)
