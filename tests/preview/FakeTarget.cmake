# A stand-in for the development unit's library: the twelve entry points, recording every call
# for the tests to read back, with a device list the tests choose.
if(NOT TARGET zqztr_fake)
  add_library(zqztr_fake SHARED ${CMAKE_CURRENT_LIST_DIR}/FakeZqztr.cpp)
  target_include_directories(zqztr_fake PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  set_target_properties(zqztr_fake PROPERTIES CXX_VISIBILITY_PRESET hidden)
  foreach(suite preview_tests app_tests)
    if(TARGET ${suite})
      add_dependencies(${suite} zqztr_fake)
      target_compile_definitions(${suite} PRIVATE ZQ_FAKE_ZQZTR="$<TARGET_FILE:zqztr_fake>")
    endif()
  endforeach()
endif()
