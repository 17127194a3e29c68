# interpolation_bench: the distance-kernel build MQ2IN1 (N = 2000) and 1 000 000
# evaluations MQ2PU1 through libdorvalix.so, against a plain unblocked
# single-precision LU solve of the same matrix compiled with the same flags.
add_executable(interpolation_bench ${CMAKE_CURRENT_LIST_DIR}/interpolation_bench.cpp)
target_link_libraries(interpolation_bench PRIVATE dorvalix)
