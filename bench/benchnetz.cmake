# benchnetz: the generated network of benchnetz.h as a file, for the end-to-end
# runs of scripts/bench.sh (not a benchmark itself).
add_executable(benchnetz ${CMAKE_CURRENT_LIST_DIR}/benchnetz.cpp)
