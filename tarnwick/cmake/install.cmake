# Installs the library, its public headers, the command and its manual page, with a CMake package
# (find_package(tarnwick) gives tarnwick::tarnwick) and a pkg-config file (tarnwick.pc).
include(CMakePackageConfigHelpers)

install(TARGETS tarnwick EXPORT tarnwickTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY include/tarnwick DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} PATTERN *.in EXCLUDE)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/include/tarnwick/version.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/tarnwick)
install(TARGETS tarnwick_cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES man/tarnwick.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# With a shared library the installed command finds it beside itself, wherever the tree lies.
file(RELATIVE_PATH TARNWICK_BIN_TO_LIB /${CMAKE_INSTALL_BINDIR} /${CMAKE_INSTALL_LIBDIR})
set_target_properties(tarnwick_cli PROPERTIES INSTALL_RPATH "$ORIGIN/${TARNWICK_BIN_TO_LIB}")

set(TARNWICK_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/tarnwick)
get_target_property(TARNWICK_LIBRARY_TYPE tarnwick TYPE)
install(EXPORT tarnwickTargets NAMESPACE tarnwick:: DESTINATION ${TARNWICK_CMAKE_DIR})
configure_package_config_file(cmake/tarnwickConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/tarnwickConfig.cmake INSTALL_DESTINATION ${TARNWICK_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/tarnwickConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/tarnwickConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/tarnwickConfigVersion.cmake
        DESTINATION ${TARNWICK_CMAKE_DIR})

# A static library needs its own dependencies at every link, so they are public there; a
# shared one keeps them private. (tree-sitter's runtime and the grammar are inside the library.)
if(TARNWICK_LIBRARY_TYPE STREQUAL "STATIC_LIBRARY")
  set(TARNWICK_PC_DEPENDENCIES "Requires: libutf8proc\nLibs: -L\${libdir} -ltarnwick -pthread")
else()
  set(TARNWICK_PC_DEPENDENCIES
      "Requires.private: libutf8proc\nLibs: -L\${libdir} -ltarnwick\nLibs.private: -pthread")
endif()
# The prefix is found from the file's own place, so the installed tree can be moved.
file(RELATIVE_PATH TARNWICK_PC_TO_PREFIX /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
string(REGEX REPLACE "/$" "" TARNWICK_PC_TO_PREFIX "${TARNWICK_PC_TO_PREFIX}")
configure_file(cmake/tarnwick.pc.in ${CMAKE_CURRENT_BINARY_DIR}/tarnwick.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/tarnwick.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
