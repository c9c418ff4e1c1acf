# Builds quorvex and quorvex-pool (no tests) for the prefix PREFIX in BUILD_DIR, installs
# them there with cmake --install, and checks that every installed file is in its place
# and that the installed quorvex-pool passes the installed pool.
#
#   cmake -DSOURCE_DIR=<tree> -DBUILD_DIR=<dir> -DPREFIX=<dir> [-DSANITIZE=ON|OFF]
#         [-DBUILD_TYPE=<type>] -P install_to_prefix.cmake
#   cmake -DPREFIX=<dir> -DCLEAN=ON -P install_to_prefix.cmake    removes the prefix
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${PREFIX}")
if(CLEAN)
  return()
endif()

# Runs a command, ending the script with its output when it fails.
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "failed (${code}): ${ARGN}\n${out}")
  endif()
endfunction()

if(NOT BUILD_TYPE)
  set(BUILD_TYPE RelWithDebInfo)
endif()
cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
run(${CMAKE_COMMAND} -S "${SOURCE_DIR}" -B "${BUILD_DIR}" -DCMAKE_INSTALL_PREFIX=${PREFIX}
    -DCMAKE_BUILD_TYPE=${BUILD_TYPE} -DQUORVEX_TESTS=OFF -DQUORVEX_SANITIZE=${SANITIZE})
run(${CMAKE_COMMAND} --build "${BUILD_DIR}" -j ${cores})
run(${CMAKE_COMMAND} --install "${BUILD_DIR}")

foreach(file IN ITEMS
    bin/quorvex bin/quorvex-pool
    share/man/man1/quorvex.1 share/man/man1/quorvex-pool.1
    share/quorvex/1A.TXT
    share/doc/quorvex/README.md share/doc/quorvex/FORMAT.md
    share/doc/quorvex/STUDY-RECORD.md)
  if(NOT EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "not installed: ${PREFIX}/${file}")
  endif()
endforeach()
run("${PREFIX}/bin/quorvex-pool" check "${PREFIX}/share/quorvex/1A.TXT")
message(STATUS "installed in ${PREFIX}")
