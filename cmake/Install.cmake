# Install rules for the three programs, their data, manuals and desktop integration, and a
# copy of the shipped data in the build tree, so that build/bin/nutrobix finds it as the
# installed one does (share/nutrobix beside bin/, NUTROBIX_SHIPPED_FROM_BIN).

set(NUTROBIX_APP_ID de.nutrobix.Nutrobix)
set(NUTROBIX_DATA_FILES PRONAMEN.DAT PROWERTE.DAT VITAINFO.DAT ZUSNAMEN.DAT ZUSWERTE.DAT)
set(NUTROBIX_SOURCE_FILES quellen/auswahl.csv quellen/bls4_foods_seda.csv quellen/vitainfo.txt)

foreach(f IN LISTS NUTROBIX_DATA_FILES NUTROBIX_SOURCE_FILES ITEMS QUELLEN.md)
  configure_file(${PROJECT_SOURCE_DIR}/share/${f}
                 ${CMAKE_BINARY_DIR}/bin/${NUTROBIX_SHIPPED_FROM_BIN}/${f} COPYONLY)
endforeach()

install(TARGETS nutrobix blattlux nutrotab RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

list(TRANSFORM NUTROBIX_DATA_FILES PREPEND ${PROJECT_SOURCE_DIR}/share/)
install(FILES ${NUTROBIX_DATA_FILES} ${PROJECT_SOURCE_DIR}/share/QUELLEN.md
        DESTINATION ${CMAKE_INSTALL_DATADIR}/nutrobix)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/share/quellen DESTINATION ${CMAKE_INSTALL_DATADIR}/nutrobix)

# Manual pages and the package changelog go in compressed, as Debian's policy asks; gzip -n
# keeps the build reproducible.
# The German pages, the programs' own language, go under de/; man1 gets the English ones.
find_program(GZIP gzip REQUIRED)
set(compressed)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/dist/de)
foreach(page nutrobix blattlux nutrotab)
  foreach(lang IN ITEMS "" de/)
    set(out ${CMAKE_BINARY_DIR}/dist/${lang}${page}.1.gz)
    add_custom_command(OUTPUT ${out}
                       COMMAND ${GZIP} -9nc ${PROJECT_SOURCE_DIR}/dist/man/${lang}${page}.1 > ${out}
                       DEPENDS ${PROJECT_SOURCE_DIR}/dist/man/${lang}${page}.1 VERBATIM)
    install(FILES ${out} DESTINATION ${CMAKE_INSTALL_MANDIR}/${lang}man1)
    list(APPEND compressed ${out})
  endforeach()
endforeach()
file(WRITE ${CMAKE_BINARY_DIR}/dist/changelog
     "nutrobix (${PROJECT_VERSION}) unstable; urgency=medium\n\n"
     "  * Installable desktop program: launcher, data directory, manuals, guide.\n\n"
     " -- Das Nutrobix-Team <team@nutrobix.de>  Thu, 24 Dec 2026 12:00:00 +0000\n")
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/dist/changelog.gz
                   COMMAND ${GZIP} -9nc ${CMAKE_BINARY_DIR}/dist/changelog >
                           ${CMAKE_BINARY_DIR}/dist/changelog.gz
                   DEPENDS ${CMAKE_BINARY_DIR}/dist/changelog VERBATIM)
list(APPEND compressed ${CMAKE_BINARY_DIR}/dist/changelog.gz)
add_custom_target(nutrobix_compressed_docs ALL DEPENDS ${compressed})

# copyright holds both licences (LICENSE and LICENSE-DATA.md of the sources), the data's in
# full: dist/copyright ends with the first line of the CC-BY-4.0 paragraph, and the legal code
# follows in the copyright format (each line indented, a blank line as " .", none at the end).
set(copyright ${CMAKE_BINARY_DIR}/dist/copyright)
file(READ ${PROJECT_SOURCE_DIR}/dist/copyright copyright_head)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE-CC-BY-4.0.txt legal_code)
string(REGEX REPLACE "\n+$" "" legal_code "${legal_code}")
string(REPLACE "\n" "\n " legal_code " ${legal_code}")
# Twice, for blank lines that follow each other.
string(REPLACE "\n \n" "\n .\n" legal_code "${legal_code}")
string(REPLACE "\n \n" "\n .\n" legal_code "${legal_code}")
file(WRITE ${copyright} "${copyright_head}${legal_code}\n")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/dist/copyright
                                                               ${PROJECT_SOURCE_DIR}/LICENSE-CC-BY-4.0.txt)
install(FILES ${CMAKE_BINARY_DIR}/dist/changelog.gz ${copyright}
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/doc/Benutzerhandbuch.md DESTINATION ${CMAKE_INSTALL_DOCDIR}
        OPTIONAL)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/doc/bilder DESTINATION ${CMAKE_INSTALL_DOCDIR} OPTIONAL)

install(FILES ${PROJECT_SOURCE_DIR}/dist/${NUTROBIX_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/dist/${NUTROBIX_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/dist/icons/${NUTROBIX_APP_ID}-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${NUTROBIX_APP_ID}.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/dist/icons/${NUTROBIX_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/dist/completion/nutrotab
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
