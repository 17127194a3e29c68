# lesen_bench: the opening passes and the content load of one network part of
# 100 000 points, 300 000 observations and 100 000 result records (written
# into a temporary folder), against reading the same file once into memory.
add_executable(lesen_bench ${CMAKE_CURRENT_LIST_DIR}/lesen_bench.cpp)
target_link_libraries(lesen_bench PRIVATE kalmor_core kalmor_core_fakes)
