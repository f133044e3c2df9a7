# SPDX-License-Identifier: GPL-3.0-or-later
# pelorin_gzip(FILE): writes FILE.gz beside FILE, compressed as Debian wants installed
# documentation: at the highest level, without a name or time inside.
function(pelorin_gzip file)
    execute_process(COMMAND gzip -9 -n -c ${file} OUTPUT_FILE ${file}.gz RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "gzip could not compress ${file}: ${status}")
    endif()
endfunction()
