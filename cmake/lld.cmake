# Links C++ for Windows with LLD, which can bind an addon's host lazily and writes import libraries in
# Microsoft's own format. Debian's MinGW GCC always calls GNU ld, so Clang drives the link, with GCC's runtime.
# -B selects GCC's start files, without which no exception can be caught in 32-bit code.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-libgcc-file-name OUTPUT_VARIABLE libgcc)
get_filename_component(gcc_runtime "${libgcc}" DIRECTORY)
foreach(rule CMAKE_CXX_CREATE_SHARED_LIBRARY CMAKE_CXX_CREATE_SHARED_MODULE CMAKE_CXX_LINK_EXECUTABLE)
  string(REPLACE <CMAKE_CXX_COMPILER> "clang++ --target=${MINGW_TARGET} -fuse-ld=lld -B${gcc_runtime} -L${gcc_runtime}"
    ${rule} "${${rule}}")
endforeach()
string(APPEND CMAKE_CXX_STANDARD_LIBRARIES " -lpthread")
