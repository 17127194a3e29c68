# plotten_bench: the print job of the program at a fixed plan scale beside its
# QPdfWriter peer; it also records the drawing of the open, the plot view and the
# print for comparing two builds (see the program's head comment).
find_package(Qt6 REQUIRED COMPONENTS Gui Widgets)
add_executable(plotten_bench ${CMAKE_CURRENT_LIST_DIR}/plotten_bench.cpp)
target_link_libraries(plotten_bench PRIVATE kalmor_mainwindow kalmor_plot kalmor_printing kalmor_draw Qt6::Gui Qt6::Widgets)
