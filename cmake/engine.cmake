# The host exports its JavaScript engine as C++ in Microsoft's ABI, which GCC cannot speak. A source that
# includes the host's headers is compiled by Clang for that ABI, and talks to the rest in plain C.
function(add_engine_object object source)
  set(cxx_headers ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES})
  list(FILTER cxx_headers INCLUDE REGEX "/c\\+\\+")
  list(TRANSFORM cxx_headers PREPEND -isystem)
  get_filename_component(source ${source} ABSOLUTE)
  add_custom_command(OUTPUT ${object} DEPENDS ${source} DEPFILE ${object}.d VERBATIM COMMAND
    clang++ --target=${MINGW_ARCH}-pc-windows-msvc -std=c++17 -O2 -Wall -Wextra -Werror
      -fno-exceptions -fno-rtti -fno-ms-compatibility -fms-compatibility-version=0 -fgnuc-version=12
      -fno-delayed-template-parsing -Xclang -fno-dllexport-inlines -ffunction-sections
      -D__declspec=__declspec -D__MINGW32__ $<IF:$<STREQUAL:${WIDTH},x64>,-D__MINGW64__,-D_X86_=1> ${ARGN}
      -nostdinc++ ${cxx_headers} -idirafter /usr/${MINGW_TARGET}/include
      -isystem ${TOOLS_DIR}/node-linux-x64/include/node
      -MD -MF ${object}.d -c ${source} -o ${object})
endfunction()
