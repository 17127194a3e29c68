# Combined platform library and the Qt main of the test programs.
add_library(kalmor_platform INTERFACE)
target_link_libraries(kalmor_platform INTERFACE kalmor_draw kalmor_printing kalmor_prompts kalmor_system)

if(KALMOR_TESTS)
  # main() for GoogleTest programs that need a QApplication (offscreen by default).
  find_package(GTest REQUIRED)
  find_package(Qt6 REQUIRED COMPONENTS Widgets)
  add_library(kalmor_qt_test_main STATIC ${CMAKE_CURRENT_LIST_DIR}/testmain/qt_test_main.cpp)
  target_link_libraries(kalmor_qt_test_main PUBLIC GTest::gtest Qt6::Widgets)
endif()
