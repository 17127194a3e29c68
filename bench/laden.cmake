# laden_bench: the content load of one network part (Lade_Netzteilinhalt) of
# 100 000 points and 300 000 observations with the automatic plan scale, as
# lesen_bench generates it, with a fake printer and without one.
add_executable(laden_bench ${CMAKE_CURRENT_LIST_DIR}/laden_bench.cpp)
target_link_libraries(laden_bench PRIVATE kalmor_core kalmor_core_fakes)
