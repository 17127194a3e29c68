# tmerc_bench: GKGGEG/GEGGKO of libdorvalix.so (resolved by dlsym, as kalmor binds them)
# against PROJ's exact tmerc on the same points.
find_package(PkgConfig REQUIRED)
pkg_check_modules(PROJ_BENCH REQUIRED IMPORTED_TARGET proj)
add_executable(tmerc_bench ${CMAKE_CURRENT_LIST_DIR}/tmerc_bench.cpp)
target_include_directories(tmerc_bench PRIVATE ${CMAKE_SOURCE_DIR}/coordlib/include)
target_link_libraries(tmerc_bench PRIVATE PkgConfig::PROJ_BENCH ${CMAKE_DL_LIBS})
add_dependencies(tmerc_bench dorvalix)
