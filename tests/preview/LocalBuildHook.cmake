# For a build tree whose tests/CMakeLists.txt does not add this folder yet: configure with
#   -DCMAKE_PROJECT_INCLUDE=<source>/tests/preview/LocalBuildHook.cmake
# and the fake library joins once every test suite exists.
if(NOT ZQ_PREVIEW_TESTS_HOOKED)
  set(ZQ_PREVIEW_TESTS_HOOKED ON)
  set(ZQ_PREVIEW_FAKE_TARGET ${CMAKE_CURRENT_LIST_DIR}/FakeTarget.cmake)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL include ${ZQ_PREVIEW_FAKE_TARGET})
endif()
