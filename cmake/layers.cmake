# Every folder's headers are reached as "folder/file.h" through an include root of its own in the
# build tree: build/include/<folder>/<folder> is a link to the source folder and holds nothing else.
# A target puts its folder's root on its PUBLIC include path, so a target sees the headers of its
# own folder and of the targets it links, and no others: a room links the window's library but no
# other room, so another room's header is "No such file" to it. The window's library shows the
# rooms only its seam (build/include/arena-seam/arena holds links to the headers named there); its
# own sources and app/, which puts the window together, get the whole folder privately.
# tests/layering checks that both refusals hold.

set(TWINDLE_INCLUDE_ROOTS ${PROJECT_BINARY_DIR}/include)

# The root named <root> holding <folder> whole, or only its entries (files or subfolders) in ONLY;
# made afresh at every configure, so that an entry no longer named is gone (only links are removed).
function(twindle_include_root root folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "ONLY")
  set(dir ${TWINDLE_INCLUDE_ROOTS}/${root})
  if(arg_ONLY)
    file(MAKE_DIRECTORY ${dir}/${folder})
    file(GLOB old LIST_DIRECTORIES true ${dir}/${folder}/*)
    if(old)
      file(REMOVE ${old})
    endif()
    foreach(entry IN LISTS arg_ONLY)
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder}/${entry} ${dir}/${folder}/${entry} SYMBOLIC)
    endforeach()
  else()
    file(MAKE_DIRECTORY ${dir})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${dir}/${folder} SYMBOLIC)
  endif()
endfunction()

# Gives <target> the headers of the folder its CMakeLists.txt stands in: PUBLIC; PRIVATE for a
# module, which nothing links; or with SHOWN, the whole folder PRIVATE and only the SHOWN entries
# to the targets that link it.
function(twindle_folder_headers target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "PRIVATE" "" "SHOWN")
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  twindle_include_root(${folder} ${folder})
  if(arg_SHOWN)
    twindle_include_root(${folder}-seam ${folder} ONLY ${arg_SHOWN})
    target_include_directories(${target} PRIVATE $<BUILD_INTERFACE:${TWINDLE_INCLUDE_ROOTS}/${folder}>
                                         PUBLIC $<BUILD_INTERFACE:${TWINDLE_INCLUDE_ROOTS}/${folder}-seam>)
  elseif(arg_PRIVATE)
    target_include_directories(${target} PRIVATE $<BUILD_INTERFACE:${TWINDLE_INCLUDE_ROOTS}/${folder}>)
  else()
    target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${TWINDLE_INCLUDE_ROOTS}/${folder}>)
  endif()
endfunction()

# Gives <target> privately the whole of <folder>: app/, which puts the window together, the window's
# form; a module, the lower layer's sources it builds in.
function(twindle_whole_folder target folder)
  twindle_include_root(${folder} ${folder})
  target_include_directories(${target} PRIVATE $<BUILD_INTERFACE:${TWINDLE_INCLUDE_ROOTS}/${folder}>)
endfunction()
