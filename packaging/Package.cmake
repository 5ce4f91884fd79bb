# The Debian package of the suite, made by CPack from the install rules (scripts/package does the
# whole run). Included by the top-level CMakeLists.txt after every install rule is known.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME wirs)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${WIRS_DEVELOPER}")
set(CPACK_PACKAGE_CONTACT "${WIRS_MAINTAINER}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${WIRS_HOMEPAGE}")
# Files land where the build was configured to put them, so that the paths written into the
# package (the systemd unit's program) are the installed ones.
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "programs for the tournament director of duplicate bridge")
# CPack puts the summary first; this is the long description that follows it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Three desktop programs working beside the WIRS scoring program:
Startel, the start-list editor of individual, pairs and teams tournaments;
Regista, the manager of the federation and local player registers, with
regista-import for an unattended (nightly) import of the federation
register; and Cyklar, the long-term classification of a series of
tournaments.

Programy sędziego turniejów brydża sportowego, działające obok programu
obliczeniowego Wirs: Startel, edytor listy startowej turnieju
indywidualnego, par i teamów; Regista, obsługa bazy nazwisk federacji
i bazy lokalnej, z programem regista-import do importu bazy federacji
bez okna (np. co noc); oraz Cyklar, klasyfikacja długofalowa cyklu
turniejów.")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${WIRS_HOMEPAGE}")
# The libraries come from dpkg-shlibdeps (Qt's X11 platform plugin comes with libqt6gui6); what
# it cannot see is Qt's Polish translation, which every dialog of Qt's own needs. The registers
# are SQLite files opened through the library: neither the sqlite3 shell nor a PostgreSQL client
# is needed.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n")
# The logo of the splash screen and of the about box is drawn in DejaVu Sans.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
