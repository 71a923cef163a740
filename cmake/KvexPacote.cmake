# What the Debian package installs, and the package itself (scripts/pacote.sh, or cpack in
# the build folder, gives sorteio-kvex_<version>_amd64.deb). The program goes to /usr/bin; installed
# there, it keeps its database in /var/lib/sorteio-kvex/ and reads /etc/KVEX.INI.
include(GNUInstallDirs)
# Packaging installs what was built (scripts/pacote.sh builds the programs first), not
# the whole tree with its tests.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

install(TARGETS sorteio-kvex kvex-devdb sorteio-kvex-auditoria RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/sorteio-kvex.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The tray's icon is the menu's icon.
set(KVEX_ICONE ${PROJECT_SOURCE_DIR}/src/app/recursos/sorteio-kvex)
install(FILES ${KVEX_ICONE}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps)
if(EXISTS ${KVEX_ICONE}.svg)
  install(FILES ${KVEX_ICONE}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()

# The draw server's unit names the program where a hand installation puts it; the package
# runs the installed program as the data folder's system user.
set(KVEX_UNIDADE ${PROJECT_SOURCE_DIR}/packaging/sorteio-kvex-servidor.service)
if(EXISTS ${KVEX_UNIDADE})
  file(READ ${KVEX_UNIDADE} unidade)
  string(REPLACE "/opt/sorteio-kvex/sorteio-kvex" "/usr/bin/sorteio-kvex" unidade "${unidade}")
  string(REPLACE "WorkingDirectory=/opt/sorteio-kvex"
                 "WorkingDirectory=/var/lib/sorteio-kvex\nUser=sorteio-kvex\nGroup=sorteio-kvex" unidade "${unidade}")
  string(REPLACE "/opt/sorteio-kvex" "/usr/bin" unidade "${unidade}")
  file(WRITE ${CMAKE_BINARY_DIR}/pacote/sorteio-kvex-servidor.service "${unidade}")
  install(FILES ${CMAKE_BINARY_DIR}/pacote/sorteio-kvex-servidor.service DESTINATION lib/systemd/system)
else()
  message(STATUS "packaging/sorteio-kvex-servidor.service is missing: the package goes without the draw server's unit")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sorteio-kvex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "Sorteio KVEX <sorteio-kvex@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Promoção de sorteio de prêmios para hóspedes de hotel (KVEX)")
set(CPACK_PACKAGE_DESCRIPTION "Gera um cupom numerado por noite de cada hóspede e o imprime na impressora de \
recibos da recepção, mantém prêmios e sorteios diários, mensais e anuais, sorteia à mão ou \
automaticamente e mostra os ganhadores numa tela do saguão. Trabalha no banco Firebird do \
sistema hoteleiro KVEX.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Not linked, so not found by dpkg-shlibdeps: the Tahoma-metric font the windows are laid
# out for, Qt's own dialog texts in Portuguese, the embedded engine for a local database,
# and adduser for the data folder's group.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wine, qt6-translations-l10n, firebird3.0-server-core, adduser")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${PROJECT_SOURCE_DIR}/packaging/debian/postinst
    ${PROJECT_SOURCE_DIR}/packaging/debian/prerm
    ${PROJECT_SOURCE_DIR}/packaging/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
