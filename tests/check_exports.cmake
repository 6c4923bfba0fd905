# Compares the dynamic symbols a shared library defines with the __oxk names
# the public header declares: the two sets must be equal. With ARCHIVE, also
# checks that every strong global symbol of the static archive is an __oxk
# name or lives in the library's C++ namespace, so that linking the archive
# cannot clash with a program's own names.
include(${CMAKE_CURRENT_LIST_DIR}/header_names.cmake)
header_names(declared ${HEADER})

execute_process(COMMAND nm -D --defined-only ${LIBRARY} OUTPUT_VARIABLE nm_out RESULT_VARIABLE nm_rc)
if(NOT nm_rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REGEX REPLACE "\n" ";" lines "${nm_out}")
set(exported)
foreach(line IN LISTS lines)
  if(line MATCHES "^[0-9a-fA-F]+ [A-Za-z] ([^ @]+)")
    list(APPEND exported ${CMAKE_MATCH_1})
  endif()
endforeach()
list(REMOVE_DUPLICATES exported)
list(SORT exported)

set(missing ${declared})
list(REMOVE_ITEM missing ${exported})
set(extra ${exported})
list(REMOVE_ITEM extra ${declared})
if(missing OR extra)
  message(FATAL_ERROR "export mismatch\n  declared but not exported: ${missing}\n  exported but not declared: ${extra}")
endif()
list(LENGTH exported count)
message(STATUS "${count} exported symbols match the header")

if(ARCHIVE)
  execute_process(COMMAND nm -g --defined-only ${ARCHIVE} OUTPUT_VARIABLE nm_out RESULT_VARIABLE nm_rc)
  if(NOT nm_rc EQUAL 0)
    message(FATAL_ERROR "nm failed on ${ARCHIVE}")
  endif()
  string(REGEX REPLACE "\n" ";" lines "${nm_out}")
  set(foreign)
  foreach(line IN LISTS lines)
    # Code, data, bss and read-only data; weak and unique symbols (template
    # and inline instances) merge with equal copies and cannot clash.
    if(line MATCHES "^[0-9a-fA-F]+ [TDBR] ([^ ]+)$")
      # AddressSanitizer adds an __odr_asan.<name> marker beside every global:
      # the marker is judged by the name it marks.
      # The 32-bit x86 compiler's __x86.get_pc_thunk.<register> helpers are
      # hidden, one shared copy per link, and clash with nothing.
      string(REGEX REPLACE "^__odr_asan\\." "" name ${CMAKE_MATCH_1})
      if(NOT name MATCHES "^(__oxk|_ZN3oxk|_ZNK3oxk|__x86\\.get_pc_thunk\\.)")
        list(APPEND foreign ${name})
      endif()
    endif()
  endforeach()
  if(foreign)
    message(FATAL_ERROR "the archive defines global names outside the library's: ${foreign}")
  endif()
endif()
