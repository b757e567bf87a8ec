# How everything in dist/ is compiled and linked.
add_library(shipping INTERFACE)
target_compile_options(shipping INTERFACE -O2 -ffunction-sections -fdata-sections)
if(WIDTH STREQUAL x86)
  # Windows promises a 32-bit function a stack aligned to 4 bytes; GCC would count on 16.
  target_compile_options(shipping INTERFACE -mincoming-stack-boundary=2)
endif()
if(WIN32)
  target_link_options(shipping INTERFACE -s LINKER:--gc-sections,--no-insert-timestamp)
endif()
