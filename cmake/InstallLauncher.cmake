# Run by `cmake --install` (kairu_install_launcher in KairuInstall.cmake): installs KAIRU_LAUNCHER_FILE, a desktop
# entry or D-Bus service file whose Exec line starts a program of ours by its bare name, into
# KAIRU_LAUNCHER_DESTINATION with that name replaced by the installed program's full path. The path is the
# prefix's, never DESTDIR's: a package is staged in DESTDIR and unpacked at the prefix.
# In: KAIRU_LAUNCHER_FILE, KAIRU_LAUNCHER_STAGED (where the rewritten copy is made), KAIRU_LAUNCHER_DESTINATION and
# KAIRU_LAUNCHER_BINDIR (relative to the prefix, or absolute).

foreach(folder KAIRU_LAUNCHER_DESTINATION KAIRU_LAUNCHER_BINDIR)
    if(NOT IS_ABSOLUTE "${${folder}}")
        set(${folder} "${CMAKE_INSTALL_PREFIX}/${${folder}}")
    endif()
endforeach()

file(READ "${KAIRU_LAUNCHER_FILE}" text)
if(NOT text MATCHES "(^|\n)Exec=([A-Za-z0-9_.-]+)([ \n])")
    message(FATAL_ERROR "${KAIRU_LAUNCHER_FILE}: its Exec line does not start a program by its bare name")
endif()
set(program "${KAIRU_LAUNCHER_BINDIR}/${CMAKE_MATCH_2}")

# Both files' readers split the line as a shell would, and take backslash escapes in the value first: a path
# with a blank or a quote in it is quoted, its ", `, $ and \ escaped, and every backslash doubled.
set(argument "${program}")
if(program MATCHES "[] \t\"'\\\\><~|&;$*?#()`[]")
    string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" argument "${program}")
    set(argument "\"${argument}\"")
    string(REPLACE "\\" "\\\\" argument "${argument}")
endif()
# In a desktop entry a percent sign starts a field code.
if(KAIRU_LAUNCHER_FILE MATCHES "\\.desktop$")
    string(REPLACE "%" "%%" argument "${argument}")
endif()

string(REGEX REPLACE "(^|\n)Exec=[A-Za-z0-9_.-]+([ \n])" "\\1Exec=@KAIRU_LAUNCHER_ARGUMENT@\\2" text "${text}")
string(REPLACE "@KAIRU_LAUNCHER_ARGUMENT@" "${argument}" text "${text}")
file(WRITE "${KAIRU_LAUNCHER_STAGED}" "${text}")
file(INSTALL DESTINATION "${KAIRU_LAUNCHER_DESTINATION}" TYPE FILE FILES "${KAIRU_LAUNCHER_STAGED}")
