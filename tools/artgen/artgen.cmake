# The asset generator: draws every picture and synthesises every sound into the run folder's
# data/ (the pictures with words also in English, from data/locale's catalog), and writes a contact sheet for review into build/artgen/. It runs as part of the
# default build, again only when the generator itself changes (or an output is missing).
include_guard(GLOBAL)

pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
pkg_check_modules(ARTGEN_FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
file(GLOB KOLVARO_ARTGEN_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/artgen/*.cpp)
# The English words come from the game's catalog, read by the game's own reader.
add_executable(kolvaro-artgen ${KOLVARO_ARTGEN_SOURCES}
  ${PROJECT_SOURCE_DIR}/platform/message_catalog.cpp)
target_include_directories(kolvaro-artgen PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(kolvaro-artgen PRIVATE PkgConfig::CAIRO PkgConfig::ARTGEN_FONTCONFIG)
# The asset test runs the generator again from here to check that it repeats itself.
set_target_properties(kolvaro-artgen PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

set(KOLVARO_ARTGEN_IMAGES
  koma board_back board_fore havepieces_back havepieces_fore havepieces_change
  background background2 background3 kolvaro_logo
  option_soundvolume option_background option_effect
  mainmenu owaru kifu fromhere offline computer online waitconnect actconnect back start title hint open save init
  option_1 option_2 option_3 option_on option_off
  dialog effect01 effect02 option_language option_japanese option_english)
# The pictures that carry words, drawn again in English into data/image/en/.
set(KOLVARO_ARTGEN_WORD_IMAGES
  mainmenu owaru offline computer online waitconnect actconnect back start title hint open save init
  option_on option_off kolvaro_logo option_soundvolume option_background option_effect
  option_language matta kifu fromhere)
set(KOLVARO_ARTGEN_SOUNDS mouseover decide change chime chime_last)
set(KOLVARO_ARTGEN_OUTPUTS)
# Each picture also at twice the size, NAME@2x.png, for large screens.
foreach(name ${KOLVARO_ARTGEN_IMAGES})
  list(APPEND KOLVARO_ARTGEN_OUTPUTS ${KOLVARO_RUN_DIR}/data/image/${name}.png
    ${KOLVARO_RUN_DIR}/data/image/${name}@2x.png)
endforeach()
foreach(name ${KOLVARO_ARTGEN_WORD_IMAGES})
  list(APPEND KOLVARO_ARTGEN_OUTPUTS ${KOLVARO_RUN_DIR}/data/image/en/${name}.png
    ${KOLVARO_RUN_DIR}/data/image/en/${name}@2x.png)
endforeach()
foreach(name ${KOLVARO_ARTGEN_SOUNDS})
  list(APPEND KOLVARO_ARTGEN_OUTPUTS ${KOLVARO_RUN_DIR}/data/sound/${name}.wav)
endforeach()

set(KOLVARO_ARTGEN_REVIEW_DIR ${CMAKE_BINARY_DIR}/artgen)
set(KOLVARO_ARTGEN_STAMP ${KOLVARO_ARTGEN_REVIEW_DIR}/artgen.stamp)
add_custom_command(
  OUTPUT ${KOLVARO_ARTGEN_STAMP} ${KOLVARO_ARTGEN_OUTPUTS}
  BYPRODUCTS ${KOLVARO_ARTGEN_REVIEW_DIR}/contact_sheet.png
             ${KOLVARO_ARTGEN_REVIEW_DIR}/match_preview.png
             ${KOLVARO_ARTGEN_REVIEW_DIR}/menu_preview.png
             ${KOLVARO_ARTGEN_REVIEW_DIR}/menu_preview_en.png
  COMMAND kolvaro-artgen ${KOLVARO_RUN_DIR}/data ${KOLVARO_ARTGEN_REVIEW_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${KOLVARO_ARTGEN_STAMP}
  DEPENDS kolvaro-artgen ${KOLVARO_CATALOG}
  COMMENT "Drawing pictures and sounds into ${KOLVARO_RUN_DIR}/data"
  VERBATIM)
# The desktop icon for the install: PNG in each size and SVG, as an icon theme folder.
set(KOLVARO_ICON_DIR ${CMAKE_BINARY_DIR}/icons/hicolor)
set(KOLVARO_ICON_STAMP ${CMAKE_BINARY_DIR}/icons/icons.stamp)
add_custom_command(
  OUTPUT ${KOLVARO_ICON_STAMP}
  COMMAND kolvaro-artgen --icons ${KOLVARO_ICON_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${KOLVARO_ICON_STAMP}
  DEPENDS kolvaro-artgen
  COMMENT "Drawing the desktop icon into ${KOLVARO_ICON_DIR}"
  VERBATIM)
add_custom_target(kolvaro-art ALL DEPENDS ${KOLVARO_ARTGEN_STAMP} ${KOLVARO_ICON_STAMP})
