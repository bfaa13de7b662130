# The game's modules: libraries loaded at run time with Qt's plugin loader, each naming the
# interface it implements and that interface's version (services/modulesearch.h refuses any other).
include(GNUInstallDirs)

# Where an install puts every module, under the prefix; cmake/install.cmake installs them there.
set(TWINDLE_MODULE_DIR ${CMAKE_INSTALL_LIBDIR}/twindle)
file(RELATIVE_PATH twindle_module_from_program ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${TWINDLE_MODULE_DIR})
# The generated headers that tell each loader where its module is looked for.
set(TWINDLE_MODULE_PLACES_DIR ${PROJECT_BINARY_DIR}/generated)

# twindle_add_module(<target> VARIABLE <environment variable> PLACES <C++ name> SOURCES <file>...)
# Adds a module built with hidden symbols and writes generated/modules/<target>.h, which declares
# <C++ name>, its ModulePlaces: the environment variable that names the only file tried, its file
# name, where an install puts it (seen from the program and under the prefix), where the build puts it.
function(twindle_add_module target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "VARIABLE;PLACES" "SOURCES")
  add_library(${target} MODULE ${arg_SOURCES})
  twindle_folder_headers(${target} PRIVATE)
  target_link_libraries(${target} PRIVATE Qt6::Core)
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  if(NOT TWINDLE_SANITIZE)
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
  file(GENERATE OUTPUT ${TWINDLE_MODULE_PLACES_DIR}/modules/${target}.h CONTENT
"// Where the game looks for ${target}; written by twindle_add_module (cmake/modules.cmake).
#pragma once

#include \"services/modulesearch.h\"

inline constexpr ModulePlaces ${arg_PLACES}{\"${arg_VARIABLE}\", \"$<TARGET_FILE_NAME:${target}>\",
    \"${twindle_module_from_program}\", \"$<TARGET_FILE_DIR:${target}>\",
    \"${CMAKE_INSTALL_PREFIX}/${TWINDLE_MODULE_DIR}\"};
")
  set_property(GLOBAL APPEND PROPERTY TWINDLE_MODULES ${target})
endfunction()
