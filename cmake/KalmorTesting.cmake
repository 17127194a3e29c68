# kalmor_add_tests(PREFIX <name> LIBS <libs...> [QT])
# Every *_test.cpp in the calling folder becomes its own test program, so one
# folder's tests build and fail independently of the others.
# Without QT the program links gtest_main; with QT it links kalmor_qt_test_main,
# which creates the QApplication (offscreen in tests) before running the tests.
function(kalmor_add_tests)
  cmake_parse_arguments(KT "QT" "PREFIX" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  foreach(src ${sources})
    get_filename_component(stem ${src} NAME_WE)
    set(target ${KT_PREFIX}_${stem})
    add_executable(${target} ${src})
    target_link_libraries(${target} PRIVATE ${KT_LIBS})
    if(KT_QT)
      target_link_libraries(${target} PRIVATE kalmor_qt_test_main GTest::gtest)
    else()
      target_link_libraries(${target} PRIVATE GTest::gtest_main)
    endif()
    target_compile_definitions(${target} PRIVATE
      KALMOR_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
      KALMOR_BINARY_DIR="${CMAKE_BINARY_DIR}")
    add_test(NAME ${target} COMMAND ${target} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${target} PROPERTIES
      TIMEOUT 600
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=1;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/scripts/lsan.supp:print_suppressions=0;UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1")
  endforeach()
endfunction()
