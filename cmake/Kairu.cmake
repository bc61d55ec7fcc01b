# Shared build helpers: one static library per module folder, one test executable per test folder.

# Adds every direct subfolder (or the folder itself) of the given roots that has a CMakeLists.txt.
function(kairu_add_module_dirs)
    foreach(root IN LISTS ARGN)
        set(abs "${PROJECT_SOURCE_DIR}/${root}")
        if(NOT IS_DIRECTORY "${abs}")
            continue()
        endif()
        if(EXISTS "${abs}/CMakeLists.txt")
            add_subdirectory("${abs}")
            continue()
        endif()
        file(GLOB children LIST_DIRECTORIES true "${abs}/*")
        list(SORT children)
        foreach(child IN LISTS children)
            if(IS_DIRECTORY "${child}" AND EXISTS "${child}/CMakeLists.txt")
                add_subdirectory("${child}")
            elseif(IS_DIRECTORY "${child}")
                file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}" "${child}")
                kairu_add_module_dirs("${rel}")
            endif()
        endforeach()
    endforeach()
endfunction()

# kairu_add_library(name SOURCES a.cpp b.h ... DEPS lib ...)
function(kairu_add_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# kairu_add_test(name SOURCES test.cpp ... DEPS lib ...)
# Each test runs offscreen with its own temporary HOME and XDG folders, so tests run in parallel
# and never touch the user's data.
function(kairu_add_test name)
    cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}/tests")
    target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_DEPS})
    add_test(NAME ${name}
             COMMAND "${PROJECT_SOURCE_DIR}/scripts/run-test.sh" $<TARGET_FILE:${name}>)
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT}
        ENVIRONMENT "KAIRU_SOURCE_DIR=${PROJECT_SOURCE_DIR};KAIRU_BINARY_DIR=${PROJECT_BINARY_DIR}")
endfunction()

# kairu_add_glob_library(name DEPS lib ...): a module library made of every source file under the
# calling folder, so adding a class never means editing the list. A `types/` subfolder is a library of its
# own (the subsystem's vocabulary) and is left out.
function(kairu_add_glob_library name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB_RECURSE sources RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" CONFIGURE_DEPENDS
         "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
    list(FILTER sources EXCLUDE REGEX "^types/")
    if(NOT sources)
        return() # a module whose first class has not been written yet
    endif()
    kairu_add_library(${name} SOURCES ${sources} DEPS ${ARG_DEPS})
endfunction()

# kairu_add_test_folder(prefix DEPS lib ...): one test executable per test_*.cpp in the calling folder;
# other .cpp/.h files in the folder are shared helpers compiled into each.
function(kairu_add_test_folder prefix)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp")
    file(GLOB helpers CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
    list(FILTER helpers EXCLUDE REGEX "/test_[^/]*\\.cpp$")
    foreach(test IN LISTS tests)
        get_filename_component(stem "${test}" NAME_WE)
        string(REGEX REPLACE "^test_" "" stem "${stem}")
        kairu_add_test(${prefix}_${stem} SOURCES "${test}" ${helpers} DEPS ${ARG_DEPS})
    endforeach()
endfunction()
