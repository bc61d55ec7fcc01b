# Configures the fixture project for one case and checks its graph: the check must fail with exactly the
# case's finding, or pass for "clean".
#   cmake -DCASE=<case> -DWORK=<scratch folder> -DGENERATOR=<generator> -P RunFixture.cmake
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/FixtureCases.cmake")
if(NOT CASE IN_LIST GRAPH_FIXTURE_CASES)
    message(FATAL_ERROR "Unknown case '${CASE}'")
endif()
set(expected "${GRAPH_FIXTURE_${CASE}}")

file(REMOVE_RECURSE "${WORK}")
get_filename_component(cmake_dir "${CMAKE_CURRENT_LIST_DIR}/../../cmake" ABSOLUTE)
execute_process(
    COMMAND "${CMAKE_COMMAND}" -S "${CMAKE_CURRENT_LIST_DIR}/fixture" -B "${WORK}" -G "${GENERATOR}"
            "-DKAIRU_GRAPH_CASE=${CASE}" "-DKAIRU_CMAKE_DIR=${cmake_dir}"
    RESULT_VARIABLE configured OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT configured EQUAL 0)
    message(FATAL_ERROR "The fixture did not configure:\n${output}")
endif()

execute_process(
    COMMAND "${CMAKE_COMMAND}" "-DGRAPH=${WORK}/link-graph.cmake" -P "${CMAKE_CURRENT_LIST_DIR}/CheckLinkGraph.cmake"
    RESULT_VARIABLE checked OUTPUT_VARIABLE output ERROR_VARIABLE output)
message("${output}")
string(REGEX MATCHALL "layering: [^\n]*" lines "${output}")
set(findings "")
foreach(line IN LISTS lines)
    if(NOT line MATCHES "no finding$")
        string(REGEX REPLACE "^layering: " "" line "${line}")
        list(APPEND findings "${line}")
    endif()
endforeach()

if(expected STREQUAL "")
    if(NOT checked EQUAL 0 OR findings)
        message(FATAL_ERROR "The clean fixture failed the check.")
    endif()
elseif(checked EQUAL 0)
    message(FATAL_ERROR "The check passed a graph that breaks a rule; expected: ${expected}")
elseif(NOT findings STREQUAL expected)
    list(JOIN findings "\n  " findings)
    message(FATAL_ERROR "Expected exactly the finding\n  ${expected}\ngot\n  ${findings}")
endif()
