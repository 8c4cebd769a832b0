# sources_of(VAR TARGET): the sources of library TARGET as full paths, for
# targets that compile them again (the fuzzers with coverage
# instrumentation, a statically linked benchmark tool).
function(sources_of var target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(folder ${target} SOURCE_DIR)
  list(TRANSFORM sources PREPEND ${folder}/)
  set(${var} ${sources} PARENT_SCOPE)
endfunction()
