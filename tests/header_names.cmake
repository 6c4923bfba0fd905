# header_names(<out-var> <header>): the sorted __oxk names a header declares,
# functions, function pointers and data objects alike.
function(header_names out header)
  file(READ ${header} header_text)
  # Square brackets would group list elements: read an array declarator
  # "name[" as "name(", which the function pattern matches.
  string(REPLACE "[" "(" header_text "${header_text}")
  string(REPLACE "]" ")" header_text "${header_text}")
  string(REGEX MATCHALL "__oxk[A-Za-z0-9_]*[ \t]*\\(|__oxk[A-Za-z0-9_]*[ \t]*;|\\(\\*__oxk[A-Za-z0-9_]*\\)" decls "${header_text}")
  set(declared)
  foreach(d IN LISTS decls)
    string(REGEX MATCH "__oxk[A-Za-z0-9_]*" name "${d}")
    list(APPEND declared ${name})
  endforeach()
  list(REMOVE_DUPLICATES declared)
  list(SORT declared)
  set(${out} ${declared} PARENT_SCOPE)
endfunction()
