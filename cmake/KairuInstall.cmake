# What `cmake --install` puts in place: the programs, the libraries they load, and the desktop entries and D-Bus
# service files that start them. Uses kairu_target_links from Kairu.cmake.

# Where the installed programs find their data folder and their modules, relative to their own folder: the
# folders keep their places relative to each other whatever prefix the install is given.
file(RELATIVE_PATH KAIRU_BIN_TO_DATA_DIR "${CMAKE_INSTALL_FULL_BINDIR}" "${CMAKE_INSTALL_FULL_DATADIR}/kairu")
file(RELATIVE_PATH KAIRU_BIN_TO_MODULE_DIR "${CMAKE_INSTALL_FULL_BINDIR}" "${CMAKE_INSTALL_FULL_LIBDIR}/kairu")

# kairu_install_programs(target ...): installs the programs (and modules, into the module folder); with
# KAIRU_SHARED_LIBS, also every library of ours they load.
function(kairu_install_programs)
    foreach(target IN LISTS ARGN)
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "MODULE_LIBRARY")
            install(TARGETS ${target} LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}/kairu")
            set(rpath "$ORIGIN")
        else()
            install(TARGETS ${target} RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
            set(rpath "$ORIGIN/${KAIRU_BIN_TO_MODULE_DIR}")
        endif()
        # Our shared libraries are installed beside the modules; a static build's programs look nowhere else.
        if(KAIRU_SHARED_LIBS)
            set_target_properties(${target} PROPERTIES INSTALL_RPATH "${rpath}")
        endif()
        set_property(GLOBAL APPEND PROPERTY KAIRU_INSTALLED_PROGRAMS ${target})
    endforeach()
    get_property(deferred GLOBAL PROPERTY KAIRU_INSTALL_LIBRARIES_DEFERRED)
    if(KAIRU_SHARED_LIBS AND NOT deferred)
        set_property(GLOBAL PROPERTY KAIRU_INSTALL_LIBRARIES_DEFERRED TRUE)
        cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL _kairu_install_shared_libraries)
    endif()
endfunction()

# The shared libraries of ours the installed programs link, directly or through each other, beside the modules:
# only those, so no test's library is installed. Run once every target exists.
function(_kairu_install_shared_libraries)
    get_property(pending GLOBAL PROPERTY KAIRU_INSTALLED_PROGRAMS)
    set(seen "")
    set(libraries "")
    while(pending)
        list(POP_FRONT pending target)
        kairu_target_links(${target} links)
        foreach(item IN LISTS links)
            string(REGEX REPLACE "^\\$<LINK_ONLY:(.+)>$" "\\1" item "${item}")
            if(NOT TARGET "${item}" OR item IN_LIST seen)
                continue()
            endif()
            list(APPEND seen "${item}")
            get_target_property(imported ${item} IMPORTED)
            get_target_property(type ${item} TYPE)
            if(imported OR NOT type STREQUAL "SHARED_LIBRARY")
                continue()
            endif()
            list(APPEND libraries ${item})
            list(APPEND pending ${item})
        endforeach()
    endwhile()
    if(libraries)
        install(TARGETS ${libraries} LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}/kairu")
        set_target_properties(${libraries} PROPERTIES INSTALL_RPATH "$ORIGIN")
    endif()
endfunction()

# kairu_install_launcher(<file> <destination>): installs a desktop entry or a D-Bus service file whose Exec line
# starts one of our programs by its bare name, with that name replaced by the installed program's full path
# under the prefix the install is given (`cmake --install --prefix` may differ from the configured one). The
# desktop's menu and the session bus start it from there, whatever PATH they have.
function(kairu_install_launcher file destination)
    get_filename_component(name "${file}" NAME)
    set(staged "${CMAKE_CURRENT_BINARY_DIR}/install-time/${name}")
    install(CODE "
        set(KAIRU_LAUNCHER_FILE [==[${file}]==])
        set(KAIRU_LAUNCHER_STAGED [==[${staged}]==])
        set(KAIRU_LAUNCHER_DESTINATION [==[${destination}]==])
        set(KAIRU_LAUNCHER_BINDIR [==[${CMAKE_INSTALL_BINDIR}]==])
        include([==[${PROJECT_SOURCE_DIR}/cmake/InstallLauncher.cmake]==])")
endfunction()
