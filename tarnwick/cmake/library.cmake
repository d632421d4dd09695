# libtarnwick: the library's objects, the C++ grammar and the tree-sitter runtime, exporting the
# public API alone. Everything else (our internals, tree_sitter_cpp*, ts_*) stays local, so it
# never clashes with a program's own copy of the grammar or the runtime.

# Hidden visibility: only what the public headers mark with TARNWICK_EXPORT leaves the library.
set_target_properties(tarnwick_objects tarnwick_grammar tarnwick_runtime PROPERTIES
  POSITION_INDEPENDENT_CODE ON C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden
  VISIBILITY_INLINES_HIDDEN ON)
# GCC makes the static members of templates "unique" global symbols, which cannot be made local.
target_compile_options(tarnwick_objects PRIVATE $<$<CXX_COMPILER_ID:GNU>:-fno-gnu-unique>)
set(TARNWICK_OBJECTS $<TARGET_OBJECTS:tarnwick_objects> $<TARGET_OBJECTS:tarnwick_grammar>
                     $<TARGET_OBJECTS:tarnwick_runtime>)

# The objects as they are, internals reachable: for the tests and benchmarks of those internals.
add_library(tarnwick_internal STATIC $<TARGET_OBJECTS:tarnwick_grammar> $<TARGET_OBJECTS:tarnwick_runtime>)
target_link_libraries(tarnwick_internal PUBLIC tarnwick_objects)

if(BUILD_SHARED_LIBS)
  add_library(tarnwick SHARED ${TARNWICK_OBJECTS})
  set_target_properties(tarnwick PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR}
                        LINK_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/cmake/exports.map)
  target_link_options(tarnwick PRIVATE "LINKER:--version-script=${CMAKE_CURRENT_SOURCE_DIR}/cmake/exports.map")
else()
  # One relocatable object of all the objects (a partial link) whose hidden symbols are then
  # local: inside it the parts still reach each other, from outside only the public API does.
  set(TARNWICK_WHOLE_OBJECT ${CMAKE_CURRENT_BINARY_DIR}/tarnwick_whole.o)
  add_custom_command(OUTPUT ${TARNWICK_WHOLE_OBJECT}
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/cmake/whole_object.sh ${CMAKE_LINKER} ${CMAKE_OBJCOPY}
            ${CMAKE_READELF} ${TARNWICK_WHOLE_OBJECT} ${TARNWICK_OBJECTS}
    DEPENDS tarnwick_objects tarnwick_grammar tarnwick_runtime ${TARNWICK_OBJECTS}
            ${CMAKE_CURRENT_SOURCE_DIR}/cmake/whole_object.sh
    COMMENT "Linking the library's objects into one, its internals local"
    COMMAND_EXPAND_LISTS VERBATIM)
  add_library(tarnwick STATIC ${TARNWICK_WHOLE_OBJECT})
  set_target_properties(tarnwick PROPERTIES LINKER_LANGUAGE CXX)
endif()
add_library(tarnwick::tarnwick ALIAS tarnwick)
target_include_directories(tarnwick PUBLIC $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}/include>
                                           $<BUILD_INTERFACE:${CMAKE_CURRENT_BINARY_DIR}/include>
                                           $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
target_link_libraries(tarnwick PRIVATE PkgConfig::UTF8PROC Threads::Threads)
# The public headers use std::expected.
target_compile_features(tarnwick PUBLIC cxx_std_23)
