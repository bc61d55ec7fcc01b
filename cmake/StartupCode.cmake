# The program's start-up code laid out together, ahead of the rest of its code.
#
# A program's code is mapped into memory in blocks of 64 KB around each page that runs. Functions that run at
# start and at idle, spread among everything else, keep nearly all of the code resident although a sixth of it
# runs; placed side by side, they fill few blocks. The list of those functions (their linker names, one a line)
# is written by scripts/startup-code-list.sh from runs of the optimised program. A function missing from it, new
# or renamed since, lands with the rest of the code: only memory depends on the list, never what the program does.
# Needs a section per function (-ffunction-sections).

# kairu_order_startup_code(<list file>): links every program and module with the listed functions first.
function(kairu_order_startup_code list)
    set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${list}")
    file(STRINGS "${list}" lines)
    set(names "")
    foreach(line IN LISTS lines)
        # Linker names have no spaces; anything else is a comment or blank.
        if(line MATCHES "^[A-Za-z_][A-Za-z0-9_.$]*$")
            string(APPEND names "${line}\n")
        endif()
    endforeach()
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND KAIRU_LLD)
        file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/startup-code.order" CONTENT "${names}" @ONLY)
        add_link_options("LINKER:--symbol-ordering-file=${PROJECT_BINARY_DIR}/startup-code.order"
                         "LINKER:--no-warn-symbol-ordering")
    else()
        # The GNU linker takes the order as a script it adds to its own: an output section of the listed
        # functions' sections, before the ordinary code.
        string(REGEX REPLACE "([^\n]+)\n" "        *(.text.\\1)\n" patterns "${names}")
        file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/startup-code.ld"
             CONTENT "SECTIONS\n{\n    .text.startup_code :\n    {\n${patterns}    }\n}\nINSERT BEFORE .text;\n"
             @ONLY)
        add_link_options("LINKER:-T,${PROJECT_BINARY_DIR}/startup-code.ld")
    endif()
endfunction()
