# The toolkit's one version number, shown by every program's --version and
# written into the Debian package. Included before project() by the top-level
# project and by the converter when it is built as a project of its own.
set(TANDOR_VERSION 1.0.0)

# Makes tandor_version, a header-only target that gives project_version.h
# (the version as a C++ constant), once per build tree; call after project().
function(tandor_add_version_target)
  if(TARGET tandor_version)
    return()
  endif()
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/project_version.h.in
                 ${CMAKE_BINARY_DIR}/generated/project_version.h @ONLY)
  add_library(tandor_version INTERFACE)
  target_include_directories(tandor_version INTERFACE ${CMAKE_BINARY_DIR}/generated)
endfunction()
