# The translations. The game's texts are written in Japanese in the source; po/en.po holds their
# English. msgfmt compiles it into the run folder's data/locale/en/kolvaro.mo, which the game and
# the asset generator (for the words drawn into pictures) read.
#
#   cmake --build build --target kolvaro-pot   regenerates po/kolvaro.pot from the sources and
#                                              merges new texts into po/en.po (untranslated)
include_guard(GLOBAL)

find_program(KOLVARO_MSGFMT msgfmt REQUIRED)
find_program(KOLVARO_XGETTEXT xgettext)
find_program(KOLVARO_MSGMERGE msgmerge)

# The folders whose sources hold texts a player sees; the catalog check scans the same list.
set(KOLVARO_TEXT_FOLDERS app ui formations match net platform engine records rules tools/artgen
    replay)
set(KOLVARO_CATALOG ${KOLVARO_RUN_DIR}/data/locale/en/kolvaro.mo)
add_custom_command(
  OUTPUT ${KOLVARO_CATALOG}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KOLVARO_RUN_DIR}/data/locale/en
  COMMAND ${KOLVARO_MSGFMT} --check-format -o ${KOLVARO_CATALOG} ${PROJECT_SOURCE_DIR}/po/en.po
  DEPENDS ${PROJECT_SOURCE_DIR}/po/en.po
  COMMENT "Compiling the English catalog"
  VERBATIM)
add_custom_target(kolvaro-catalogs ALL DEPENDS ${KOLVARO_CATALOG})

if(KOLVARO_XGETTEXT AND KOLVARO_MSGMERGE)
  set(pot_sources)
  foreach(folder ${KOLVARO_TEXT_FOLDERS})
    file(GLOB_RECURSE found RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/${folder}/*.cpp
         ${PROJECT_SOURCE_DIR}/${folder}/*.h)
    list(APPEND pot_sources ${found})
  endforeach()
  list(SORT pot_sources)
  add_custom_target(kolvaro-pot
    COMMAND ${KOLVARO_XGETTEXT} --from-code=UTF-8 --language=C++ --keyword=tr
            --keyword=trc:1c,2 --keyword=N_
            --add-comments=TRANSLATORS: --package-name=kolvaro --sort-by-file
            --msgid-bugs-address= -o po/kolvaro.pot ${pot_sources}
    COMMAND ${KOLVARO_MSGMERGE} --quiet --update --backup=none --no-fuzzy-matching po/en.po
            po/kolvaro.pot
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "Extracting the texts into po/kolvaro.pot"
    VERBATIM)
endif()
