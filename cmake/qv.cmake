# Every src/ folder is one static library whose sources are found by globbing,
# so that adding a file needs no edit of a shared list.
function(qv_library name)
  file(GLOB _srcs CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/src/${name}/*.cpp
       ${CMAKE_SOURCE_DIR}/src/${name}/*.h
       ${CMAKE_SOURCE_DIR}/src/${name}/*.qrc)
  set(_cpp ${_srcs})
  list(FILTER _cpp INCLUDE REGEX "\\.cpp$")
  if(_cpp)
    add_library(qv_${name} STATIC ${_srcs})
    target_include_directories(qv_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(qv_${name} PUBLIC ${ARGN})
    target_compile_options(qv_${name} PRIVATE -Wall -Wextra)
  else()
    add_library(qv_${name} INTERFACE)
    target_include_directories(qv_${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(qv_${name} INTERFACE ${ARGN})
  endif()
endfunction()

# One gtest executable per library; each test file is tests/<lib>/*_test.cpp.
function(qv_tests name)
  file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${name}/*.cpp
                                     ${CMAKE_SOURCE_DIR}/tests/${name}/*.h)
  if(NOT _tests)
    return()
  endif()
  add_executable(${name}_tests ${_tests})
  target_link_libraries(${name}_tests PRIVATE qv_test_support qv_${name} ${ARGN})
  add_test(NAME ${name}_tests COMMAND ${name}_tests --gtest_color=no)
  set_tests_properties(${name}_tests PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QV_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data;QV_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
    TIMEOUT 600)
endfunction()
