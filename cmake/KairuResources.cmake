# Bundled resources: icon packages from the npm registry, list files read into Qt resource files.

# Installs the icon packages pinned by resources/icons/package-lock.json into the build tree, once per lock file.
# `npm ci` checks every tarball against the lock's integrity hash; --ignore-scripts keeps package code from running.
# Sets KAIRU_ICON_PACKAGES in the caller to the installed node_modules folder.
function(kairu_install_icon_packages)
    set(src "${PROJECT_SOURCE_DIR}/resources/icons")
    set(dst "${PROJECT_BINARY_DIR}/icon-packages")
    get_property(installed GLOBAL PROPERTY KAIRU_ICON_PACKAGES_INSTALLED)
    if(NOT installed)
        set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                     "${src}/package.json" "${src}/package-lock.json")
        file(SHA256 "${src}/package.json" packageHash)
        file(SHA256 "${src}/package-lock.json" lockHash)
        set(stamp "${dst}/installed.stamp")
        set(previous "")
        if(EXISTS "${stamp}")
            file(READ "${stamp}" previous)
        endif()
        if(NOT previous STREQUAL "${packageHash}${lockHash}" OR NOT IS_DIRECTORY "${dst}/node_modules")
            find_program(KAIRU_NPM npm)
            if(NOT KAIRU_NPM)
                message(FATAL_ERROR "npm is needed to fetch the icon packages: run scripts/install-deps.sh")
            endif()
            file(REMOVE_RECURSE "${dst}")
            file(MAKE_DIRECTORY "${dst}")
            file(COPY "${src}/package.json" "${src}/package-lock.json" DESTINATION "${dst}")
            message(STATUS "Installing the icon packages with npm ci")
            execute_process(
                COMMAND "${KAIRU_NPM}" ci --ignore-scripts --no-audit --no-fund --loglevel=error
                WORKING_DIRECTORY "${dst}"
                RESULT_VARIABLE result
                OUTPUT_VARIABLE output
                ERROR_VARIABLE output)
            if(NOT result EQUAL 0)
                message(FATAL_ERROR "npm ci of the icon packages failed (${result}):\n${output}")
            endif()
            file(WRITE "${stamp}" "${packageHash}${lockHash}")
        endif()
        set_property(GLOBAL PROPERTY KAIRU_ICON_PACKAGES_INSTALLED TRUE)
    endif()
    set(KAIRU_ICON_PACKAGES "${dst}/node_modules" PARENT_SCOPE)
endfunction()

# Reads a list file into the caller's <out> as one entry per line, each entry's fields separated by "|".
# Blank lines and lines starting with # are skipped.
function(kairu_read_list_file file out)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${file}")
    file(STRINGS "${file}" lines)
    set(rows "")
    foreach(line IN LISTS lines)
        string(STRIP "${line}" line)
        if(line STREQUAL "" OR line MATCHES "^#")
            continue()
        endif()
        string(REGEX REPLACE "[ \t]+" "|" row "${line}")
        list(APPEND rows "${row}")
    endforeach()
    set(${out} "${rows}" PARENT_SCOPE)
endfunction()

# Resolves an icon source "lucide:<name>", "feather:<name>" or "own:<file>" (under resources/assets) to a file;
# a source that names no file stops the configure step, so a broken table never builds.
function(kairu_icon_source source out)
    kairu_install_icon_packages()
    if(source MATCHES "^lucide:(.+)$")
        set(path "${KAIRU_ICON_PACKAGES}/lucide-static/icons/${CMAKE_MATCH_1}.svg")
    elseif(source MATCHES "^feather:(.+)$")
        set(path "${KAIRU_ICON_PACKAGES}/feather-icons/dist/icons/${CMAKE_MATCH_1}.svg")
    elseif(source MATCHES "^own:(.+)$")
        set(path "${PROJECT_SOURCE_DIR}/resources/assets/${CMAKE_MATCH_1}")
    else()
        message(FATAL_ERROR "Unknown icon source '${source}'")
    endif()
    if(NOT EXISTS "${path}")
        message(FATAL_ERROR "Icon source '${source}' has no file (${path})")
    endif()
    set(${out} "${path}" PARENT_SCOPE)
endfunction()

# kairu_write_qrc(<qrc file> <prefix> <alias> <file> [<alias> <file> ...]): a resource file holding exactly the
# listed files under their aliases; rewritten only when its content changes.
function(kairu_write_qrc qrc prefix)
    set(entries "")
    set(pairs ${ARGN})
    while(pairs)
        list(POP_FRONT pairs alias path)
        string(APPEND entries "    <file alias=\"${alias}\">${path}</file>\n")
    endwhile()
    set(content "<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"${prefix}\">\n${entries}</qresource>\n</RCC>\n")
    file(CONFIGURE OUTPUT "${qrc}" CONTENT "${content}" @ONLY)
endfunction()

# Lower camel case of an asset name: hyphens dropped, the letter after each hyphen capital, the first letter small
# ("bar-chart-2" -> barChart2, "Bolt" -> bolt, "HourMark" -> hourMark).
function(kairu_accessor_name name out)
    string(SUBSTRING "${name}" 0 1 first)
    string(SUBSTRING "${name}" 1 -1 rest)
    string(TOLOWER "${first}" first)
    set(result "${first}")
    while(rest MATCHES "^([^-]*)-(.)(.*)$")
        string(TOUPPER "${CMAKE_MATCH_2}" capital)
        string(APPEND result "${CMAKE_MATCH_1}${capital}")
        set(rest "${CMAKE_MATCH_3}")
    endwhile()
    string(APPEND result "${rest}")
    set(${out} "${result}" PARENT_SCOPE)
endfunction()
