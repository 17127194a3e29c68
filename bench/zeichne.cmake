# zeichne_bench: the map-view layers on a 1920x1080 drawing area. A full-view redraw
# of a part of 100 000 points and 300 000 observation lines with labels on, a redraw
# after panning to about a tenth of the points, and a full-view redraw of a boundary
# file of 1 000 000 vertices (first with reading and converting through the real
# libdorvalix.so, then from the cache), each against the same primitives drawn
# directly with QPainter.
add_executable(zeichne_bench ${CMAKE_CURRENT_LIST_DIR}/zeichne_bench.cpp)
target_link_libraries(zeichne_bench PRIVATE kalmor_mainwindow kalmor_core_fakes)
add_dependencies(zeichne_bench dorvalix)
