# Run at install time (install(CODE) in packaging/install.cmake): writes the desktop entry with
# the program's full installed path in its Exec line, so the menu starts the game wherever it
# was installed, also where PATH lacks that folder (/usr/games is not on every PATH). The prefix
# is the one the install really uses (cmake --install --prefix, or cpack's).
#
#   KOLVARO_DESKTOP_IN   the entry's template (packaging/kolvaro.desktop.in)
#   KOLVARO_DESKTOP_OUT  where the entry is written before it is installed
#   KOLVARO_BINDIR       the program's folder, relative to the prefix or absolute
if(IS_ABSOLUTE "${KOLVARO_BINDIR}")
  set(program "${KOLVARO_BINDIR}/kolvaro")
else()
  set(program "${CMAKE_INSTALL_PREFIX}/${KOLVARO_BINDIR}/kolvaro")
endif()
cmake_path(NORMAL_PATH program)
# A path of plain characters stands as it is; any other is quoted, with the characters the
# Exec key reserves inside quotes escaped, then the backslashes doubled for the entry's string.
if(program MATCHES "^[A-Za-z0-9/._+-]+$")
  set(KOLVARO_DESKTOP_EXEC "${program}")
else()
  string(REPLACE "\\" "\\\\" quoted "${program}")
  string(REPLACE "\"" "\\\"" quoted "${quoted}")
  string(REPLACE "`" "\\`" quoted "${quoted}")
  string(REPLACE "$" "\\$" quoted "${quoted}")
  string(REPLACE "\\" "\\\\" quoted "${quoted}")
  string(REPLACE "%" "%%" quoted "${quoted}")
  set(KOLVARO_DESKTOP_EXEC "\"${quoted}\"")
endif()
configure_file("${KOLVARO_DESKTOP_IN}" "${KOLVARO_DESKTOP_OUT}" @ONLY)
