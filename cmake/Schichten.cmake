# The folders of src/ are floors. Each floor is a static library that sees only its own folder and
# the folders of the floors it links: every floor has an include root of its own in the build tree
# (<build>/schichten/<folder>/<folder>, a link to src/<folder>), and no target sees src/ as a whole.
# So an include that reaches upward ("rahmen/KalvatronForm.h" in a gleisbild file) does not resolve
# and the build fails.
#
# Within a floor, the part that needs no widget (file formats, protocol framing and parsing) can be
# a library of its own linking Qt6::Core (and Qt6::Network) only: it shares the floor's root, and a
# widget or GUI header does not resolve there either.

set(KALVATRON_SCHICHTEN plattform core fahrzeuge gleisbild haltestellen ablauf zentralen rahmen)

function(kalvatron_schicht_wurzel ziel ordner)
  set(wurzel ${CMAKE_BINARY_DIR}/schichten/${ordner})
  if(NOT EXISTS ${wurzel}/${ordner})
    file(MAKE_DIRECTORY ${wurzel})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${ordner} ${wurzel}/${ordner} SYMBOLIC)
  endif()
  target_include_directories(${ziel} PUBLIC ${wurzel})
endfunction()

# kalvatron_schicht(<folder> [KERN <file names without extension>] [KERN_LINKS <targets>]
#                   [LINKS <targets>])
# Makes kalvatron_<folder> from src/<folder>/ (subfolders included) and, with KERN, the QtCore part
# kalvatron_<folder>_kern from those files; kalvatron_<folder> links its kern.
function(kalvatron_schicht ordner)
  cmake_parse_arguments(S "" "" "KERN;KERN_LINKS;LINKS" ${ARGN})
  file(GLOB_RECURSE quellen CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/src/${ordner}/*.cpp ${CMAKE_SOURCE_DIR}/src/${ordner}/*.h)
  set(kern)
  foreach(d ${S_KERN})
    foreach(e cpp h)
      set(p ${CMAKE_SOURCE_DIR}/src/${ordner}/${d}.${e})
      if(EXISTS ${p})
        list(APPEND kern ${p})
      endif()
    endforeach()
  endforeach()
  if(kern)
    list(REMOVE_ITEM quellen ${kern})
    add_library(kalvatron_${ordner}_kern STATIC ${kern})
    kalvatron_schicht_wurzel(kalvatron_${ordner}_kern ${ordner})
    target_link_libraries(kalvatron_${ordner}_kern PUBLIC ${S_KERN_LINKS})
    set_target_properties(kalvatron_${ordner}_kern PROPERTIES AUTOMOC ON)
  endif()
  add_library(kalvatron_${ordner} STATIC ${quellen})
  kalvatron_schicht_wurzel(kalvatron_${ordner} ${ordner})
  target_link_libraries(kalvatron_${ordner} PUBLIC ${S_LINKS})
  if(kern)
    target_link_libraries(kalvatron_${ordner} PUBLIC kalvatron_${ordner}_kern)
  endif()
endfunction()
