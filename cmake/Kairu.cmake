# Shared build helpers: one library per module folder, one test program per test folder.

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

# kairu_use_pch(target): the target reuses the precompiled standard and Qt headers of platform/pch: the set with
# Qt Widgets when it reaches Qt Widgets through its links, else the headless set (Qt's application headers
# redefine qApp, so a target must link the module whose headers it was given). Applied once every target exists.
function(kairu_use_pch target)
    if(NOT KAIRU_PCH)
        return()
    endif()
    set_property(GLOBAL APPEND PROPERTY KAIRU_PCH_USERS ${target})
    get_property(deferred GLOBAL PROPERTY KAIRU_PCH_DEFERRED)
    if(NOT deferred)
        set_property(GLOBAL PROPERTY KAIRU_PCH_DEFERRED TRUE)
        cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL _kairu_apply_pch)
    endif()
endfunction()

# kairu_target_links(target out): what a target links itself and what it passes on to its users, as written.
function(kairu_target_links target out)
    set(links "")
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
        get_target_property(items ${target} ${property})
        if(items)
            list(APPEND links ${items})
        endif()
    endforeach()
    set(${out} "${links}" PARENT_SCOPE)
endfunction()

# Whether `target` links Qt Widgets directly or through the project's libraries.
function(_kairu_reaches_widgets target out)
    get_property(known TARGET ${target} PROPERTY KAIRU_REACHES_WIDGETS SET)
    if(known)
        get_target_property(result ${target} KAIRU_REACHES_WIDGETS)
        set(${out} ${result} PARENT_SCOPE)
        return()
    endif()
    set(result FALSE)
    kairu_target_links(${target} links)
    foreach(item IN LISTS links)
        if(item STREQUAL "Qt6::Widgets")
            set(result TRUE)
        elseif(TARGET "${item}" AND NOT item MATCHES "::")
            _kairu_reaches_widgets(${item} reaches)
            if(reaches)
                set(result TRUE)
            endif()
        endif()
        if(result)
            break()
        endif()
    endforeach()
    set_property(TARGET ${target} PROPERTY KAIRU_REACHES_WIDGETS ${result})
    set(${out} ${result} PARENT_SCOPE)
endfunction()

function(_kairu_apply_pch)
    get_property(users GLOBAL PROPERTY KAIRU_PCH_USERS)
    foreach(target IN LISTS users)
        # A test's moc output is included by its own file, so its generated moc unit is empty: loading the
        # precompiled header would be its whole cost.
        get_target_property(type ${target} TYPE)
        if(type MATCHES "^(EXECUTABLE|OBJECT_LIBRARY)$")
            get_target_property(binaryDir ${target} BINARY_DIR)
            set_source_files_properties("${binaryDir}/${target}_autogen/mocs_compilation.cpp"
                TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
        endif()
        get_target_property(folderPch ${target} KAIRU_FOLDER_PCH)
        if(folderPch)
            _kairu_make_folder_pch(${folderPch})
            target_precompile_headers(${target} REUSE_FROM ${folderPch})
            continue()
        endif()
        _kairu_reaches_widgets(${target} widgets)
        if(widgets)
            target_precompile_headers(${target} REUSE_FROM platform_pch_widgets)
        else()
            target_precompile_headers(${target} REUSE_FROM platform_pch_core)
        endif()
    endforeach()
endfunction()

# A precompiled header for the tests of one folder: the shared standard and Qt set, QtTest and the project's headers
# they have in common, which pull in much of the app. Its tests share its definitions (same links, same folder).
function(_kairu_add_folder_pch name)
    cmake_parse_arguments(ARG "" "" "HEADERS;DEPS" ${ARGN})
    add_library(${name} OBJECT "${PROJECT_SOURCE_DIR}/platform/pch/PchAnchor.cpp")
    set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON AUTOMOC OFF
        KAIRU_FOLDER_PCH_HEADERS "${ARG_HEADERS}")
    target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}/tests")
    target_link_libraries(${name} PRIVATE ${ARG_DEPS})
endfunction()

# Its headers are chosen once every target exists: the widget set only when the folder's links reach Qt Widgets.
function(_kairu_make_folder_pch name)
    get_property(done TARGET ${name} PROPERTY KAIRU_FOLDER_PCH_MADE)
    if(done)
        return()
    endif()
    set_property(TARGET ${name} PROPERTY KAIRU_FOLDER_PCH_MADE TRUE)
    _kairu_reaches_widgets(${name} widgets)
    if(widgets)
        get_property(shared GLOBAL PROPERTY KAIRU_PCH_WIDGETS_HEADERS)
    else()
        get_property(shared GLOBAL PROPERTY KAIRU_PCH_CORE_HEADERS)
    endif()
    get_target_property(headers ${name} KAIRU_FOLDER_PCH_HEADERS)
    target_precompile_headers(${name} PRIVATE ${shared} <QTest> ${headers})
endfunction()

# kairu_add_library(name SOURCES a.cpp b.h ... DEPS lib ...)
# Static by default; KAIRU_SHARED_LIBS builds shared ones instead, so the many test executables link each library
# once instead of copying it into every one of them (the test build).
function(kairu_add_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    if(KAIRU_SHARED_LIBS)
        add_library(${name} SHARED ${ARG_SOURCES})
    else()
        add_library(${name} STATIC ${ARG_SOURCES})
    endif()
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    if(KAIRU_UNITY)
        _kairu_unity_batches(${name} ${ARG_SOURCES})
    endif()
    kairu_use_pch(${name})
endfunction()

# A few files compiled as one: the templates and headers they share are instantiated and parsed once. Small
# batches, so touching one file rebuilds little. The batch files name their members from the source folder (CMake's
# own unity files name them by absolute path), so they read the same in every clone and ccache serves them there.
# A file that includes its own moc output stays on its own: automoc reads only files the target compiles.
function(_kairu_unity_batches target)
    set(members "")
    foreach(source IN LISTS ARGN)
        get_filename_component(path "${source}" ABSOLUTE)
        file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${path}")
        string(FIND "${path}" "${PROJECT_BINARY_DIR}/" generated)
        if(NOT path MATCHES "\\.cpp$" OR relative MATCHES "^\\.\\." OR generated EQUAL 0)
            continue()
        endif()
        file(STRINGS "${path}" ownMoc REGEX "^#include \"[A-Za-z0-9_]+\\.moc\"")
        if(NOT ownMoc)
            list(APPEND members "${relative}")
            set_source_files_properties("${path}" PROPERTIES HEADER_FILE_ONLY ON)
        endif()
    endforeach()
    list(LENGTH members count)
    set(index 0)
    while(index LESS count)
        list(SUBLIST members ${index} 4 batch)
        list(TRANSFORM batch PREPEND "#include \"")
        list(TRANSFORM batch APPEND "\"")
        list(JOIN batch "\n" text)
        math(EXPR number "${index} / 4")
        set(file "${CMAKE_CURRENT_BINARY_DIR}/${target}_unity/unity_${number}.cpp")
        file(CONFIGURE OUTPUT "${file}" CONTENT "${text}\n" @ONLY)
        target_sources(${target} PRIVATE "${file}")
        math(EXPR index "${index} + 4")
    endwhile()
endfunction()

# kairu_add_test(name SOURCES test.cpp ... DEPS lib ...)
# Each test runs offscreen with its own temporary HOME and XDG folders, so tests run in parallel
# and never touch the user's data.
function(kairu_add_test name)
    cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    _kairu_setup_test_target(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_DEPS})
    _kairu_register_test(${name} $<TARGET_FILE:${name}> "${ARG_TIMEOUT}")
endfunction()

# What a test's sources need wherever they are compiled: the tests' include folders, their own moc and the
# precompiled header.
function(_kairu_setup_test_target target)
    target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}/tests")
    # Its moc waits for nothing it links: moc reads headers, never built libraries.
    set_target_properties(${target} PROPERTIES AUTOGEN_ORIGIN_DEPENDS OFF)
    _kairu_moc_test_sources(${target} ${ARGN})
    # When that rule covers every source, automoc has nothing left to do, yet it would still run a step and
    # compile an empty file for each of the several hundred tests.
    set(ownMocOnly TRUE)
    foreach(source IN LISTS ARGN)
        get_source_file_property(skipped "${source}" SKIP_AUTOMOC)
        if(NOT skipped)
            set(ownMocOnly FALSE)
        endif()
    endforeach()
    if(ownMocOnly)
        set_target_properties(${target} PROPERTIES AUTOMOC OFF)
    endif()
    kairu_use_pch(${target})
endfunction()

# FORKED: the program is a folder's, which serves forks (tests/forkserver), and run-test.sh starts the test through
# the launcher.
function(_kairu_register_test name program timeout)
    cmake_parse_arguments(ARG "FORKED" "" "" ${ARGN})
    add_test(NAME ${name} COMMAND "${PROJECT_SOURCE_DIR}/scripts/run-test.sh" "${program}")
    if(NOT timeout)
        set(timeout 300)
    endif()
    set(environment "KAIRU_SOURCE_DIR=${PROJECT_SOURCE_DIR}" "KAIRU_BINARY_DIR=${PROJECT_BINARY_DIR}")
    if(ARG_FORKED)
        list(APPEND environment "KAIRU_TEST_FORK_LAUNCHER=$<TARGET_FILE:kairu-test-fork>")
    endif()
    set_tests_properties(${name} PROPERTIES TIMEOUT ${timeout} ENVIRONMENT "${environment}")
endfunction()

# A test file that includes its own moc output ("test_x.moc") gets it from moc run on that file alone. A test
# class needs nothing from the headers the file includes, and automoc would follow all of them, which in a test
# that includes much of the app costs seconds per test.
function(_kairu_moc_test_sources target)
    foreach(source IN LISTS ARGN)
        get_filename_component(stem "${source}" NAME_WE)
        get_filename_component(path "${source}" ABSOLUTE)
        if(NOT stem MATCHES "^test_")
            continue()
        endif()
        file(STRINGS "${path}" ownMoc REGEX "^#include \"${stem}\\.moc\"")
        if(NOT ownMoc)
            continue()
        endif()
        set(mocDir "${CMAKE_CURRENT_BINARY_DIR}/${target}_moc")
        set(output "${mocDir}/${stem}.moc")
        add_custom_command(OUTPUT "${output}"
                           COMMAND Qt6::moc "${path}" -o "${output}"
                           # Automoc's copy from a build before this rule would come first in the include path
                           # (rm rather than cmake -E rm: a tenth of the start-up, 550 times a build).
                           COMMAND rm -f "${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/include/${stem}.moc"
                           DEPENDS "${path}" Qt6::moc
                           COMMENT "Moc of ${stem}.cpp"
                           VERBATIM)
        set_source_files_properties("${path}" PROPERTIES SKIP_AUTOMOC ON)
        target_sources(${target} PRIVATE "${output}")
        target_include_directories(${target} BEFORE PRIVATE "${mocDir}")
    endforeach()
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

# kairu_add_test_folder(prefix DEPS lib ...): a test per test_*.cpp in the calling folder, all run by one program.
# The folder's other .cpp files, and its headers that declare Qt objects, are shared helpers compiled once into a
# library the folder's tests link.
function(kairu_add_test_folder prefix)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp")
    file(GLOB helpers CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
    list(FILTER helpers EXCLUDE REGEX "/test_[^/]*\\.cpp$")
    set(helper_sources ${helpers})
    list(FILTER helper_sources INCLUDE REGEX "\\.cpp$")
    set(headers ${helpers})
    list(FILTER headers INCLUDE REGEX "\\.h$")
    set(meta_headers "")
    foreach(header IN LISTS headers)
        file(STRINGS "${header}" meta REGEX "Q_OBJECT|Q_GADGET")
        if(meta)
            list(APPEND meta_headers "${header}")
        endif()
    endforeach()
    set(deps ${ARG_DEPS})
    if(helper_sources OR meta_headers)
        kairu_add_library(${prefix}_testsupport SOURCES ${helpers} DEPS Qt6::Test ${ARG_DEPS})
        target_include_directories(${prefix}_testsupport PUBLIC "${PROJECT_SOURCE_DIR}/tests")
        # Headers alone: the library is the moc output of the folder's test doubles.
        set_target_properties(${prefix}_testsupport PROPERTIES LINKER_LANGUAGE CXX)
        set(deps ${prefix}_testsupport ${ARG_DEPS})
    endif()
    # The folder's tests share one precompiled header: the shared standard and Qt set, QtTest and every header of
    # the project (fixtures of this folder or another, the app's own) that two or more of them include. Parsing
    # those once instead of in each test is most of a test's compile time.
    set(folder_pch "")
    list(LENGTH tests test_count)
    if(KAIRU_PCH AND test_count GREATER 1)
        set(candidates "")
        foreach(test IN LISTS tests)
            file(STRINGS "${test}" includes REGEX "^#include \"[A-Za-z0-9_/]+\\.h\"")
            set(seen "")
            foreach(line IN LISTS includes)
                string(REGEX REPLACE "^#include \"([A-Za-z0-9_/]+\\.h)\".*" "\\1" name "${line}")
                # Named from the source folder, as the compiler finds it, so the precompiled header's text is the
                # same in every clone and its users are served from a cache filled elsewhere.
                if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${name}")
                    file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/${name}")
                elseif(EXISTS "${PROJECT_SOURCE_DIR}/${name}")
                    set(relative "${name}")
                elseif(EXISTS "${PROJECT_SOURCE_DIR}/tests/${name}")
                    set(relative "tests/${name}")
                else()
                    continue()
                endif()
                if(NOT relative IN_LIST seen)
                    list(APPEND seen "${relative}")
                    string(MAKE_C_IDENTIFIER "${relative}" id)
                    if(NOT DEFINED uses_${id})
                        set(uses_${id} 0)
                    endif()
                    math(EXPR uses_${id} "${uses_${id}} + 1")
                    if(uses_${id} EQUAL 2)
                        list(APPEND candidates "\"${relative}\"")
                    endif()
                endif()
            endforeach()
        endforeach()
        list(SORT candidates)
        # Named after its header set, not its place in the folder: a changed set never hands an old build folder
        # and the precompiled header in it to a different set of headers.
        string(MD5 key "${prefix};${candidates}")
        string(SUBSTRING "${key}" 0 8 short)
        set(folder_pch ${prefix}_testpch_${short})
        _kairu_add_folder_pch(${folder_pch} HEADERS ${candidates} DEPS Qt6::Test ${deps})
    endif()
    # One program runs all of the folder's tests: each test file is compiled on its own as before, its main
    # renamed after the test, and the program runs the one its name (a link named after the test) picks. Linking a
    # program per test, and loading its libraries, took a third of the whole build and test run. A test file keeps
    # its own helpers in an unnamed namespace: in one program, two files' same-named inline helpers would become one.
    set(runner ${prefix}_testrunner)
    set(declarations "")
    set(entries "")
    set(links "")
    foreach(test IN LISTS tests)
        get_filename_component(stem "${test}" NAME_WE)
        string(REGEX REPLACE "^test_" "" stem "${stem}")
        set(name ${prefix}_${stem})
        # The rename is a macro, which would rename another thing called main the file uses (a member of the
        # app's own types): such a file stays a program of its own.
        file(STRINGS "${test}" otherMain REGEX "(::|\\.|->)[ \t]*main([^A-Za-z0-9_]|$)")
        if(otherMain)
            kairu_add_test(${name} SOURCES "${test}" DEPS ${deps})
            if(folder_pch)
                set_target_properties(${name} PROPERTIES KAIRU_FOLDER_PCH ${folder_pch})
            endif()
            continue()
        endif()
        string(MAKE_C_IDENTIFIER "kairu_test_main_${name}" entry)
        # The test's own target holds its object, so what a folder adds to one test (a library, a definition)
        # still reaches only that test's compile, and the runner's link.
        add_library(${name} OBJECT "${test}")
        _kairu_setup_test_target(${name} "${test}")
        target_link_libraries(${name} PRIVATE Qt6::Test ${deps})
        target_compile_definitions(${name} PRIVATE main=${entry})
        if(folder_pch)
            set_target_properties(${name} PROPERTIES KAIRU_FOLDER_PCH ${folder_pch})
        endif()
        string(APPEND declarations "int ${entry}(int, char **);\n")
        string(APPEND entries "    {\"${name}\", ${entry}},\n")
        list(APPEND links ${name})
        _kairu_register_test(${name} "${CMAKE_CURRENT_BINARY_DIR}/${name}" "" FORKED)
    endforeach()
    if(NOT links)
        return()
    endif()
    set(main "${CMAKE_CURRENT_BINARY_DIR}/${runner}_main.cpp")
    file(CONFIGURE OUTPUT "${main}" CONTENT [=[// Runs the test named by the link it was started through.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "forkserver/ForkServer.h"

@declarations@
int main(int argc, char **argv)
{
    // Started to serve forks, each test continues from here in a child of its own.
    kairu::testfork::serveForksIfAsked(argc, argv);
    struct Test {
        const char *name;
        int (*run)(int, char **);
    };
    static const Test tests[] = {
@entries@    };
    const char *slash = std::strrchr(argv[0], '/');
    const char *name = slash ? slash + 1 : argv[0];
    // A test that starts itself again names this program, not its link: the test it runs is passed on.
    const char *inherited = std::getenv("KAIRU_TEST_NAME");
    for (const char *wanted : std::array{name, inherited}) {
        for (const Test &test : tests) {
            if (wanted && std::strcmp(test.name, wanted) == 0) {
                setenv("KAIRU_TEST_NAME", test.name, 1);
                return test.run(argc, argv);
            }
        }
    }
    std::fprintf(stderr, "%s: start it through the link named after one of its tests:\n", name);
    for (const Test &test : tests)
        std::fprintf(stderr, "  %s\n", test.name);
    return 2;
}
]=] @ONLY)
    add_executable(${runner} "${main}")
    set_target_properties(${runner} PROPERTIES AUTOMOC OFF)
    target_link_libraries(${runner} PRIVATE ${links} Qt6::Test ${deps} kairu_test_forkserver)
    add_dependencies(${runner} kairu-test-fork)
    foreach(name IN LISTS links)
        add_custom_command(TARGET ${runner} POST_BUILD
            COMMAND "${CMAKE_COMMAND}" -E create_symlink ${runner} "${CMAKE_CURRENT_BINARY_DIR}/${name}" VERBATIM)
    endforeach()
endfunction()
