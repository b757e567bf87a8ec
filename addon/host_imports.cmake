# cmake -DOBJECT=... -DLIBRARY=... -DWIDTH=... -P host_imports.cmake
# Makes the import library for the host's functions that an object calls, so no mangled name is written by hand.
execute_process(COMMAND llvm-nm --undefined-only --just-symbol-name ${OBJECT}
  OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "__imp_(\\?|_?node_)[^\n]+" symbols "${symbols}")
list(TRANSFORM symbols REPLACE "^__imp__?" "")
list(JOIN symbols "\n" exports)
file(WRITE ${LIBRARY}.def "LIBRARY node.exe\nEXPORTS\n${exports}\n")

set(machine_x64 i386:x86-64)
set(machine_x86 i386)
execute_process(COMMAND llvm-dlltool -m ${machine_${WIDTH}} -d ${LIBRARY}.def -l ${LIBRARY} COMMAND_ERROR_IS_FATAL ANY)
