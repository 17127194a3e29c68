# mainwindow_bench: the program's open sequence offscreen on a file of 100 000 points,
# from the open command to the drawn map-view frame, with the time of every step.
add_executable(mainwindow_bench ${CMAKE_CURRENT_LIST_DIR}/mainwindow_bench.cpp)
target_link_libraries(mainwindow_bench PRIVATE kalmor_mainwindow)
