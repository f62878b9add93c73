# The toolkit layer (src/platform) is split into rooms that only look downwards: the value types and OS
# interfaces at the bottom, keyed archives and pictures above them, the view tree above pictures. The
# archives and the pictures read outside data and are fuzzed on their own, so they must stay free of the
# view tree. Two checks hold the order: the room targets' link graph (at the end of configuration) and a
# scan of each room's sources for an include of a room it may not see (at configuration and again
# whenever one of its files changes, before the room compiles).
#
# This file is also a script: cmake -DROOM=name -DDIR=folder -DFORBIDS="a;b" [-DTOP_ONLY=ON]
#   [-DSTAMP=file] -P PlakioRooms.cmake scans one folder and fails like the configuration would.

set(PLAKIO_PLATFORM_ROOMS archive picture view)

# Fails naming every file under `dir` that includes a header of one of the rooms in FORBIDS. TOP_ONLY
# scans the folder itself and not the rooms below it.
function(plakio_scan_room_includes room dir)
  cmake_parse_arguments(ARG "TOP_ONLY" "" "FORBIDS" ${ARGN})
  if(NOT ARG_FORBIDS)
    return()
  endif()
  if(ARG_TOP_ONLY)
    file(GLOB files "${dir}/*.h" "${dir}/*.cpp")
  else()
    file(GLOB_RECURSE files "${dir}/*.h" "${dir}/*.cpp")
  endif()
  list(JOIN ARG_FORBIDS "|" alternatives)
  # "platform/view/..." through the include path, or "../view/..." beside it.
  set(pattern "^[ \t]*#[ \t]*include[ \t]*[\"<](platform/|(\\.\\./)+)(${alternatives})/")
  set(problems "")
  foreach(file IN LISTS files)
    file(STRINGS "${file}" hits REGEX "${pattern}")
    foreach(hit IN LISTS hits)
      string(STRIP "${hit}" hit)
      string(APPEND problems "\n  ${file}: ${hit}")
    endforeach()
  endforeach()
  if(problems)
    list(JOIN ARG_FORBIDS ", " names)
    message(FATAL_ERROR "The platform room \"${room}\" must not include headers of ${names}: the rooms "
            "only look downwards (platform <- archive; platform <- picture <- view).${problems}")
  endif()
endfunction()

# Declares a room: its folder under src/platform ("" for the bottom room), its targets and the rooms it
# may include. Scans it now, and before its targets compile whenever one of its files has changed.
function(plakio_platform_room room)
  cmake_parse_arguments(ARG "" "DIR" "TARGETS;SEES" ${ARGN})
  set(forbids ${PLAKIO_PLATFORM_ROOMS})
  list(REMOVE_ITEM forbids ${room} ${ARG_SEES})
  set(dir "${PROJECT_SOURCE_DIR}/src/platform")
  set(top_only TOP_ONLY)
  set(top_only_define -DTOP_ONLY=ON)
  if(ARG_DIR)
    string(APPEND dir "/${ARG_DIR}")
    set(top_only "")
    set(top_only_define "")
  endif()
  plakio_scan_room_includes(${room} "${dir}" ${top_only} FORBIDS ${forbids})

  if(ARG_DIR)
    file(GLOB_RECURSE sources "${dir}/*.h" "${dir}/*.cpp")
  else()
    file(GLOB sources "${dir}/*.h" "${dir}/*.cpp")
  endif()
  file(MAKE_DIRECTORY "${PROJECT_BINARY_DIR}/platform_rooms")
  set(stamp "${PROJECT_BINARY_DIR}/platform_rooms/${room}.checked")
  add_custom_command(
    OUTPUT "${stamp}"
    COMMAND ${CMAKE_COMMAND} -DROOM=${room} "-DDIR=${dir}" "-DFORBIDS=${forbids}" ${top_only_define}
            "-DSTAMP=${stamp}" -P "${PROJECT_SOURCE_DIR}/cmake/PlakioRooms.cmake"
    DEPENDS ${sources} "${PROJECT_SOURCE_DIR}/cmake/PlakioRooms.cmake"
    COMMENT "Checking the includes of the platform room ${room}"
    VERBATIM)
  add_custom_target(plakio_platform_room_${room} DEPENDS "${stamp}")
  foreach(target IN LISTS ARG_TARGETS)
    add_dependencies(${target} plakio_platform_room_${room})
  endforeach()

  set(forbidden_targets "")
  foreach(other IN LISTS forbids)
    list(APPEND forbidden_targets "plakio_platform_${other}")
  endforeach()
  # One entry of a CMake list per room: "target,target|forbidden,forbidden".
  string(REPLACE ";" "," targets_text "${ARG_TARGETS}")
  string(REPLACE ";" "," forbidden_text "${forbidden_targets}")
  set_property(GLOBAL APPEND PROPERTY PLAKIO_ROOM_LINK_RULES "${targets_text}|${forbidden_text}")
endfunction()

# At the end of configuration: no room's target reaches a target of a room it may not see.
function(plakio_check_room_links)
  get_property(rules GLOBAL PROPERTY PLAKIO_ROOM_LINK_RULES)
  foreach(rule IN LISTS rules)
    string(REPLACE "|" ";" sides "${rule}")
    list(GET sides 0 room_targets)
    list(GET sides 1 forbidden)
    string(REPLACE "," ";" room_targets "${room_targets}")
    string(REPLACE "," ";" forbidden "${forbidden}")
    foreach(start IN LISTS room_targets)
      set(pending ${start})
      set(seen "")
      while(pending)
        list(POP_FRONT pending current)
        if(current IN_LIST seen OR NOT TARGET ${current})
          continue()
        endif()
        list(APPEND seen ${current})
        if(current IN_LIST forbidden)
          message(FATAL_ERROR "${start} links ${current}, a platform room it may not see "
                  "(platform <- archive; platform <- picture <- view)")
        endif()
        get_target_property(libs ${current} LINK_LIBRARIES)
        if(libs)
          list(APPEND pending ${libs})
        endif()
      endwhile()
    endforeach()
  endforeach()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(TOP_ONLY)
    plakio_scan_room_includes("${ROOM}" "${DIR}" TOP_ONLY FORBIDS ${FORBIDS})
  else()
    plakio_scan_room_includes("${ROOM}" "${DIR}" FORBIDS ${FORBIDS})
  endif()
  if(STAMP)
    file(TOUCH "${STAMP}")
  endif()
endif()
