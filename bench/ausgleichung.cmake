# ausgleichung_bench: the library's least-squares fits (trend plane, 2D similarity and
# affine transformation, 3D similarity) through libdorvalix.so, each on a small and a
# large network that every version of the library solves.
add_executable(ausgleichung_bench ${CMAKE_CURRENT_LIST_DIR}/ausgleichung_bench.cpp)
target_link_libraries(ausgleichung_bench PRIVATE dorvalix)
