# Checks the manual in DOCS against the names the public HEADER declares.
# An entry of the manual is a line starting with "### " that names one or
# more functions or objects in backticks. Every declared __oxk name must
# head an entry, and every __oxk name in backticks anywhere in the manual
# (headings and prose) must be declared, so that no page describes a name
# the library does not have.
include(${CMAKE_CURRENT_LIST_DIR}/header_names.cmake)
header_names(declared ${HEADER})

file(GLOB pages ${DOCS}/*.md)
if(NOT pages)
  message(FATAL_ERROR "no pages in ${DOCS}")
endif()
set(entries)
set(mentioned)
foreach(page IN LISTS pages)
  # Read the page as a list of lines: the characters that list handling
  # gives a meaning (";", brackets, backslash) become neutral first.
  file(READ ${page} text)
  string(REPLACE "\\" "/" text "${text}")
  string(REPLACE ";" "," text "${text}")
  string(REPLACE "[" "(" text "${text}")
  string(REPLACE "]" ")" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  foreach(line IN LISTS lines)
    string(REGEX MATCHALL "`__oxk[A-Za-z0-9_]*" names "${line}")
    foreach(n IN LISTS names)
      string(SUBSTRING "${n}" 1 -1 n)
      list(APPEND mentioned ${n})
      if(line MATCHES "^### ")
        list(APPEND entries ${n})
      endif()
    endforeach()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES entries)
list(REMOVE_DUPLICATES mentioned)

set(undocumented ${declared})
if(entries)
  list(REMOVE_ITEM undocumented ${entries})
endif()
set(unknown ${mentioned})
if(declared)
  list(REMOVE_ITEM unknown ${declared})
endif()
if(undocumented OR unknown)
  message(FATAL_ERROR "manual mismatch\n  declared without an entry: ${undocumented}\n  named in the manual but not declared: ${unknown}")
endif()
list(LENGTH declared count)
message(STATUS "all ${count} declared names have an entry in the manual")
