# Links each layer's library (lumbra_<folder>, made by its folder) to the layers right below
# it, as cmake/layers.txt lists them; tests/layering.sh checks the includes against the same
# table. lumbra is the whole engine.
file(STRINGS "${PROJECT_SOURCE_DIR}/cmake/layers.txt" layer_lines REGEX "^[a-z]+:")
set(TARVOK_LAYERS)
foreach(line IN LISTS layer_lines)
  string(REGEX MATCH "^([a-z]+):(.*)$" matched "${line}")
  set(layer ${CMAKE_MATCH_1})
  string(STRIP "${CMAKE_MATCH_2}" below)
  separate_arguments(below)
  list(APPEND TARVOK_LAYERS ${layer})
  foreach(lower IN LISTS below)
    target_link_libraries(lumbra_${layer} PUBLIC lumbra_${lower})
  endforeach()
endforeach()
list(GET TARVOK_LAYERS -1 top_layer)
add_library(lumbra INTERFACE)
target_link_libraries(lumbra INTERFACE lumbra_${top_layer})
