# optimierer_bench: the boundary-file optimiser on generated files up to
# 1 000 000 vertex lines, against a plain copy of the file (floor) and the
# pairwise segment comparison (peer). The optimiser is Qt-free, so the bench
# compiles its one source with the core and needs no window library.
add_executable(optimierer_bench
  ${CMAKE_CURRENT_LIST_DIR}/optimierer_bench.cpp
  ${CMAKE_SOURCE_DIR}/dialogs/src/verwgrenz_optimierer.cpp)
target_include_directories(optimierer_bench PRIVATE ${CMAKE_SOURCE_DIR}/dialogs/include)
target_link_libraries(optimierer_bench PRIVATE kalmor_core)
