# Builds the library and the command as the other kind of library than the build under test
# (shared beside a static build, static beside a shared one), for the install and symbol tests.
# Usage: cmake -DSOURCE_DIR=... -DBINARY_DIR=... -DSHARED=ON|OFF -DBUILD_TYPE=...
#              -DC_COMPILER=... -DCXX_COMPILER=... -P library_variant.cmake
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BINARY_DIR} -DBUILD_SHARED_LIBS=${SHARED}
          -DCMAKE_BUILD_TYPE=${BUILD_TYPE} -DCMAKE_C_COMPILER=${C_COMPILER}
          -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DTARNWICK_BUILD_APP=OFF
          -DTARNWICK_BUILD_TESTS=OFF -DTARNWICK_BUILD_BENCHMARKS=OFF
  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY_DIR} -j 4 --target tarnwick tarnwick_cli
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
