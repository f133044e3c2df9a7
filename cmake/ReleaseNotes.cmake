# SPDX-License-Identifier: GPL-3.0-or-later
# pelorin_release_notes(NEWS): turns the release notes into what the installed program
# tells of its releases: sets PELORIN_APPSTREAM_RELEASES, the <release> entries of the
# AppStream metadata, newest first, and writes changelog.gz, the Debian changelog of the
# package, into the current binary folder. The newest entry must be PROJECT_VERSION of
# PELORIN_RELEASE_DATE, so that --version, the metadata, the manual page and the package
# tell the same release.
#
# NEWS holds a title, then per release, newest first, a line "Version 1.1, 2026-12-16"
# (underlined or not) and its items: "- " starts one, lines indented by two spaces go on
# with it. Any other line is refused, so a slip in NEWS stops the build instead of
# dropping an item.

include(${CMAKE_CURRENT_LIST_DIR}/Gzip.cmake)

# Day and month names of a date as a Debian changelog writes them (RFC 5322).
function(pelorin_changelog_date out year month day)
    # Sakamoto's rule for the day of the week; 0 is Sunday.
    set(month_offsets 0 3 2 5 0 3 5 1 4 6 2 4)
    math(EXPR index "${month} - 1")
    list(GET month_offsets ${index} offset)
    set(y ${year})
    if(month LESS 3)
        math(EXPR y "${y} - 1")
    endif()
    math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${offset} + ${day}) % 7")
    set(weekdays Sun Mon Tue Wed Thu Fri Sat)
    set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    list(GET weekdays ${weekday} weekday_name)
    list(GET months ${index} month_name)
    if(day LESS 10)
        set(day 0${day})
    endif()
    set(${out} "${weekday_name}, ${day} ${month_name} ${year} 00:00:00 +0000" PARENT_SCOPE)
endfunction()

# The item being read ends: it joins its release in both forms.
macro(pelorin_release_notes_end_item)
    if(NOT item_lines STREQUAL "")
        list(JOIN item_lines " " item_text)
        string(REPLACE "&" "&amp;" item_text "${item_text}")
        string(REPLACE "<" "&lt;" item_text "${item_text}")
        string(REPLACE ">" "&gt;" item_text "${item_text}")
        string(APPEND release_xml "          <li>${item_text}</li>\n")
        set(prefix "  * ")
        foreach(item_line IN LISTS item_lines)
            string(APPEND release_changelog "${prefix}${item_line}\n")
            set(prefix "    ")
        endforeach()
    endif()
    set(item_lines "")
endmacro()

macro(pelorin_release_notes_end_release)
    pelorin_release_notes_end_item()
    if(NOT release_version STREQUAL "")
        if(release_xml STREQUAL "")
            message(FATAL_ERROR "${news}: version ${release_version} lists nothing")
        endif()
        string(APPEND releases_xml
               "    <release version=\"${release_version}\" date=\"${release_date}\">\n"
               "      <description>\n        <ul>\n${release_xml}        </ul>\n"
               "      </description>\n    </release>\n")
        string(APPEND changelog "${changelog_separator}"
               "pelorin (${release_version}) unstable; urgency=medium\n\n${release_changelog}\n"
               " -- ${PELORIN_MAINTAINER}  ${release_changelog_date}\n")
        set(changelog_separator "\n")
    endif()
    set(release_xml "")
    set(release_changelog "")
endmacro()

function(pelorin_release_notes news)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${news})
    file(READ ${news} text)
    # One list element per line; the characters a CMake list gives a meaning to are kept
    # aside meanwhile.
    string(REPLACE ";" "@semicolon@" text "${text}")
    string(REPLACE "[" "@open@" text "${text}")
    string(REPLACE "]" "@close@" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")

    set(releases_xml "")
    set(changelog "")
    set(changelog_separator "")
    set(release_version "")
    set(release_xml "")
    set(release_changelog "")
    set(item_lines "")
    set(newest "")
    set(number 0)
    foreach(line IN LISTS lines)
        math(EXPR number "${number} + 1")
        if(line MATCHES "^Version ([0-9]+(\\.[0-9]+)*), (([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9]))$")
            pelorin_release_notes_end_release()
            set(release_version ${CMAKE_MATCH_1})
            set(release_date ${CMAKE_MATCH_3})
            set(year ${CMAKE_MATCH_4})
            set(month ${CMAKE_MATCH_5})
            set(day ${CMAKE_MATCH_6})
            string(REGEX REPLACE "^0" "" month "${month}")
            string(REGEX REPLACE "^0" "" day "${day}")
            pelorin_changelog_date(release_changelog_date ${year} ${month} ${day})
            if(newest STREQUAL "")
                set(newest "${release_version} of ${release_date}")
            endif()
        elseif(line MATCHES "^- (.+)$" AND NOT release_version STREQUAL "")
            pelorin_release_notes_end_item()
            set(item_lines "${CMAKE_MATCH_1}")
        elseif(line MATCHES "^  ([^ ].*)$" AND NOT item_lines STREQUAL "")
            list(APPEND item_lines "${CMAKE_MATCH_1}")
        elseif(line STREQUAL "" OR line MATCHES "^(-+|=+)$")
            pelorin_release_notes_end_item()
        elseif(NOT release_version STREQUAL "")
            message(FATAL_ERROR "${news}:${number}: neither a version line nor an item: ${line}")
        endif()
    endforeach()
    pelorin_release_notes_end_release()

    if(NOT newest STREQUAL "${PROJECT_VERSION} of ${PELORIN_RELEASE_DATE}")
        message(FATAL_ERROR "${news} starts with version ${newest}, but this is version "
                            "${PROJECT_VERSION} of ${PELORIN_RELEASE_DATE}: write its release notes")
    endif()

    foreach(name IN ITEMS releases_xml changelog)
        string(REPLACE "@semicolon@" ";" ${name} "${${name}}")
        string(REPLACE "@open@" "[" ${name} "${${name}}")
        string(REPLACE "@close@" "]" ${name} "${${name}}")
    endforeach()
    string(REGEX REPLACE "\n$" "" releases_xml "${releases_xml}")
    set(PELORIN_APPSTREAM_RELEASES "${releases_xml}" PARENT_SCOPE)

    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/changelog "${changelog}")
    pelorin_gzip(${CMAKE_CURRENT_BINARY_DIR}/changelog)
endfunction()
