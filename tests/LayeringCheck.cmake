# Checks that no file of the Qt-free layers reaches a Qt header, directly or through the project's
# own headers, however deep:
#
#   cmake -DROOT=<source folder> -P tests/LayeringCheck.cmake
#
# The compiler alone does not catch every case: a Qt-free library has no Qt include path, so its
# sources fail to build when they include Qt, but a header that none of its sources includes yet
# would only fail in the first file that does. A quoted include is looked up beside the including
# file, then under src/ (the include root). Reaching a file in a qt/ folder, a Designer header
# (ui_*.h) or a Qt header (<QString>, <QtCore/...>, <qglobal.h>) is a fault.
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source folder> -P LayeringCheck.cmake")
endif()
get_filename_component(ROOT "${ROOT}" ABSOLUTE)

set(layers src/platform src/highlighterbase src/editor src/highlighters src/app)
# The test doubles: the developer tools link them, and the tools are Qt-free.
set(fakes tests/support/InProcessClipboard.h tests/support/RecordingCanvas.cpp tests/support/RecordingCanvas.h
          tests/support/RecordingEditHost.cpp tests/support/RecordingEditHost.h tests/support/RecordingShell.h
          tests/support/ScriptedDialogs.cpp tests/support/ScriptedDialogs.h tests/support/TestSandbox.cpp
          tests/support/TestSandbox.h)

set(files ${fakes})
foreach(layer IN LISTS layers)
  file(GLOB_RECURSE found RELATIVE "${ROOT}" "${ROOT}/${layer}/*.h" "${ROOT}/${layer}/*.cpp")
  foreach(f IN LISTS found)
    if(NOT f MATCHES "/qt/")
      list(APPEND files "${f}")
    endif()
  endforeach()
endforeach()

# The project files File includes (relative to ROOT) in <Out>_PROJECT, and what it includes that is
# Qt in <Out>_QT.
function(direct_includes File Out)
  get_property(known GLOBAL PROPERTY "layering_done_${File}" SET)
  if(known)
    get_property(project GLOBAL PROPERTY "layering_project_${File}")
    get_property(qt GLOBAL PROPERTY "layering_qt_${File}")
  else()
    set(project)
    set(qt)
    get_filename_component(dir "${File}" DIRECTORY)
    file(STRINGS "${ROOT}/${File}" lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS lines)
      if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
        set(name "${CMAKE_MATCH_1}")
        if(EXISTS "${ROOT}/${dir}/${name}")
          get_filename_component(path "${ROOT}/${dir}/${name}" ABSOLUTE)
          file(RELATIVE_PATH path "${ROOT}" "${path}")
          list(APPEND project "${path}")
        elseif(EXISTS "${ROOT}/src/${name}")
          list(APPEND project "src/${name}")
        elseif(name MATCHES "(^|/)(ui|moc)_[^/]*$")
          list(APPEND qt "\"${name}\"")
        endif()
      elseif(line MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
        set(name "${CMAKE_MATCH_1}")
        if(name MATCHES "^(Q[A-Za-z0-9_]*|Qt[A-Za-z0-9]*/.*|q[a-z0-9_]*\\.h)$")
          list(APPEND qt "<${name}>")
        endif()
      endif()
    endforeach()
    set_property(GLOBAL PROPERTY "layering_done_${File}" 1)
    set_property(GLOBAL PROPERTY "layering_project_${File}" "${project}")
    set_property(GLOBAL PROPERTY "layering_qt_${File}" "${qt}")
  endif()
  set(${Out}_PROJECT "${project}" PARENT_SCOPE)
  set(${Out}_QT "${qt}" PARENT_SCOPE)
endfunction()

set(faults)
foreach(file IN LISTS files)
  set(queue "${file}")
  set(seen "${file}")
  while(queue)
    list(POP_FRONT queue current)
    direct_includes("${current}" inc)
    set(via "")
    if(NOT current STREQUAL file)
      set(via " through ${current}")
    endif()
    foreach(q IN LISTS inc_QT)
      list(APPEND faults "${file} includes ${q}${via}")
    endforeach()
    foreach(p IN LISTS inc_PROJECT)
      if(p MATCHES "/qt/")
        list(APPEND faults "${file} includes ${p}${via}")
      elseif(NOT p IN_LIST seen)
        list(APPEND seen "${p}")
        list(APPEND queue "${p}")
      endif()
    endforeach()
  endwhile()
endforeach()

list(LENGTH files count)
if(faults)
  list(REMOVE_DUPLICATES faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Qt reached from the Qt-free layers:\n  ${text}")
endif()
message(STATUS "${count} files of the Qt-free layers and test doubles checked: none reaches Qt")
