# platform_bench: lines, filled circles and short texts through the drawing
# surface onto a 1920x1080 image and onto a PDF page, against the same
# primitives drawn directly with QPainter; prints the ratios.
add_executable(platform_bench ${CMAKE_CURRENT_LIST_DIR}/platform_bench.cpp)
target_link_libraries(platform_bench PRIVATE kalmor_platform)
