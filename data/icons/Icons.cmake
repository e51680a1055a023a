# The program's pictures as resources of a target: the command pictures of
# commands.txt, taken from the installed Tango icon theme (Debian package
# tango-icon-theme, installed by scripts/install-deps.sh), and our own
# drawings under data/artwork.
#
#   pelx_add_program_pictures(<target>)
#
# A name whose line ends in "128" gets a 128-pixel picture too (the large
# picture of a screen tip), drawn at build time from the theme's scalable
# picture by pelx-render-svg (RenderSvg.cpp here).
#
# A picture the theme lacks is left out with a warning; the program then
# shows the desktop style's stand-in (and the picture test fails).
set(PELX_ICON_THEME_DIR "/usr/share/icons/Tango" CACHE PATH "Installed Tango icon theme")
set(_pelx_icons_dir ${CMAKE_CURRENT_LIST_DIR})

function(pelx_add_program_pictures target)
  set(table ${_pelx_icons_dir}/commands.txt)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${table})
  file(STRINGS ${table} lines)
  set(files)
  set(missing)
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(line STREQUAL "" OR line MATCHES "^#")
      continue()
    endif()
    string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
    list(GET fields 0 name)
    list(GET fields 1 icon)
    list(LENGTH fields count)
    if(count GREATER 2)
      list(GET fields 2 large)
      if(NOT large STREQUAL "128")
        message(FATAL_ERROR "${table}: \"${name}\": the third column can only be 128")
      endif()
      set(svg ${PELX_ICON_THEME_DIR}/scalable/${icon}.svg)
      if(EXISTS ${svg})
        if(NOT TARGET pelx-render-svg)
          add_executable(pelx-render-svg ${_pelx_icons_dir}/RenderSvg.cpp)
          target_link_libraries(pelx-render-svg PRIVATE Qt6::Svg Qt6::Gui)
        endif()
        file(REAL_PATH ${svg} real)
        set(copy ${CMAKE_CURRENT_BINARY_DIR}/pictures/png/${name}_128)
        # A sanitized build's renderer must not fail the build over a leak
        # report of the libraries it loads.
        add_custom_command(OUTPUT ${copy}
          COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
            $<TARGET_FILE:pelx-render-svg> ${real} ${copy} 128
          DEPENDS pelx-render-svg ${real}
          COMMENT "Drawing the 128-pixel picture ${name}_128"
          VERBATIM)
        list(APPEND files ${copy})
      else()
        list(APPEND missing "${name}: ${icon} (scalable)")
      endif()
    endif()
    foreach(size 16 32)
      set(src ${PELX_ICON_THEME_DIR}/${size}x${size}/${icon}.png)
      if(EXISTS ${src})
        file(REAL_PATH ${src} real)
        # One copy per name: a resource alias must be a file of its own
        # for the generated resource list.
        set(copy ${CMAKE_CURRENT_BINARY_DIR}/pictures/png/${name}_${size})
        configure_file(${real} ${copy} COPYONLY)
        list(APPEND files ${copy})
      else()
        list(APPEND missing "${name}: ${icon} (${size})")
      endif()
    endforeach()
  endforeach()
  if(missing)
    message(WARNING "Pictures missing from ${PELX_ICON_THEME_DIR} (run scripts/install-deps.sh): ${missing}")
  endif()
  foreach(art backdrop logo)
    string(TOUPPER ${art} upper)
    set(copy ${CMAKE_CURRENT_BINARY_DIR}/pictures/art/${upper}_SVG)
    configure_file(${PROJECT_SOURCE_DIR}/data/artwork/${art}.svg ${copy} COPYONLY)
    list(APPEND files ${copy})
  endforeach()
  qt_add_resources(${target} "${target}_pictures" PREFIX "/" BASE ${CMAKE_CURRENT_BINARY_DIR}/pictures
    FILES ${files})
endfunction()
