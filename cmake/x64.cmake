set(MINGW_ARCH x86_64)
set(WIDTH x64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
