# sichern_bench: saves of one small file in a folder of 100 000 entries
# against the same saves in a folder of the file alone.
add_executable(sichern_bench ${CMAKE_CURRENT_LIST_DIR}/sichern_bench.cpp)
target_link_libraries(sichern_bench PRIVATE kalmor_core)
