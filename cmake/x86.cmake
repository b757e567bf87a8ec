set(MINGW_ARCH i686)
set(WIDTH x86)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
