# What CMake's --graphviz draws for the picture of the layers (scripts/draw-layers
# puts this file in its build folder as CMakeGraphVizOptions.cmake): the
# project's own targets and their links, one graph, no system library.
set(GRAPHVIZ_EXTERNAL_LIBS FALSE)
set(GRAPHVIZ_CUSTOM_TARGETS FALSE)
set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)
set(GRAPHVIZ_GENERATE_DEPENDERS FALSE)
