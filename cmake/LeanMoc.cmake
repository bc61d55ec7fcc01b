# Automoc gives moc every folder the compiler searches, the compiler's own among them, and moc then follows each
# #include through the standard library: about half of a header's moc time, for the same output. moc needs Qt's
# headers (to include what a signal's types need), never the compiler's. Every automoc target runs moc through a
# wrapper that leaves the compiler's folders out. Where the build uses ccache, the wrapper also serves moc's output
# from a cache beside ccache's, so a fresh build folder does not run moc again on every header (the script says how).
get_target_property(_kairu_real_moc Qt6::moc LOCATION)
set(KAIRU_LEAN_MOC "${PROJECT_BINARY_DIR}/kairu-lean-moc")
# Debian's own interpreter, which scripts/install-deps.sh installs: a version manager's shim first in PATH would
# take longer to start than a cache hit takes.
find_program(KAIRU_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(CCACHE_PROGRAM AND KAIRU_PYTHON3)
    set(KAIRU_LEAN_MOC_CACHED ON)
    set(_kairu_lean_moc_template lean-moc-cached.py.in)
else()
    set(KAIRU_LEAN_MOC_CACHED OFF)
    set(_kairu_lean_moc_template lean-moc.sh.in)
endif()
configure_file("${CMAKE_CURRENT_LIST_DIR}/${_kairu_lean_moc_template}" "${KAIRU_LEAN_MOC}" @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

function(kairu_use_lean_moc dir)
    get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(automoc ${target} AUTOMOC)
        if(automoc)
            set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE "${KAIRU_LEAN_MOC}")
        endif()
    endforeach()
    get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
    foreach(sub IN LISTS subdirs)
        kairu_use_lean_moc("${sub}")
    endforeach()
endfunction()
