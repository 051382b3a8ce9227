# The Debian package (cpack -G DEB, or `make package`): runtime dependencies from the
# binaries' own libraries (dpkg-shlibdeps), so no test or build tool is among them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME nutrobix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Das Nutrobix-Team <team@nutrobix.de>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://nutrobix.de/)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Nährwertrechner mit Pull-down-Menüs")
# The body of the description; CPack puts the summary above it as the synopsis.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Nutrobix stellt aus bis zu 100 Lebensmitteln ein Menü zusammen und berechnet\n"
    "29 Nährstoffe, die Kilokalorien und den Anteil an der empfohlenen Tagesmenge,\n"
    "in einem Fenster im Stil eines 16-farbigen DOS-Grafikprogramms. Dazu gehören\n"
    "Blattlux, ein Betrachter für gespeicherte Berichte im Terminal, und nutrotab,\n"
    "ein Werkzeug für eigene Lebensmitteltabellen im CSV-Format. Die 645\n"
    "Lebensmittel stammen aus dem Bundeslebensmittelschlüssel 4.0 (CC BY 4.0).")
string(REPLACE ";" "" CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Printing loads libcups when it is first asked for (dpkg-shlibdeps does not see it), and
# without it the programs run and say the printer is not ready: a recommendation.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libcups2")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups, cups-client")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build")
# Two builds of the same sources give the same package, byte for byte: CPack stamps every
# file, the archives and their gzip headers with SOURCE_DATE_EPOCH when it is set. Unless the
# caller set it, cpack takes the time of the last commit, or, outside a git checkout, that of
# the package changelog (cmake/Install.cmake). The programs themselves hold no path or time
# of the build (dpkg-buildflags maps the source directory away).
find_program(NUTROBIX_GIT git)
file(WRITE ${CMAKE_BINARY_DIR}/CPackProjectConfig.cmake
     "if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})\n"
     "  set(epoch 1798113600)\n"
     "  if(EXISTS \"${NUTROBIX_GIT}\")\n"
     "    execute_process(COMMAND \"${NUTROBIX_GIT}\" -C \"${PROJECT_SOURCE_DIR}\" log -1 --format=%ct\n"
     "                    OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE\n"
     "                    RESULT_VARIABLE failed ERROR_QUIET)\n"
     "    if(NOT failed AND commit MATCHES \"^[0-9]+$\")\n"
     "      set(epoch \${commit})\n"
     "    endif()\n"
     "  endif()\n"
     "  set(ENV{SOURCE_DATE_EPOCH} \${epoch})\n"
     "endif()\n")
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/CPackProjectConfig.cmake)
include(CPack)
