# Fetches one npm package with `npm pack`, takes the named files out of it and keeps each only
# when its SHA-256 matches the recorded value. Run as a script:
#   cmake -DNPM=npm -DPACKAGE=name@version -DWORK_DIR=dir -DFILES=member|destination|sha256,... -P FetchNpmFiles.cmake
# Nothing is written to a destination unless every file of the package checks out.

foreach(required NPM PACKAGE WORK_DIR FILES)
    if(NOT DEFINED ${required})
        message(FATAL_ERROR "FetchNpmFiles: ${required} is not set")
    endif()
endforeach()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

# The registry's tarball as published; packing a registry package runs none of its scripts.
execute_process(
    COMMAND "${NPM}" pack "${PACKAGE}" --pack-destination "${WORK_DIR}" --ignore-scripts --silent
    WORKING_DIRECTORY "${WORK_DIR}"
    RESULT_VARIABLE result
    OUTPUT_QUIET
    ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "npm pack ${PACKAGE} failed (the npm registry must be reachable):\n${errors}")
endif()
file(GLOB archives "${WORK_DIR}/*.tgz")
list(LENGTH archives count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "npm pack ${PACKAGE} gave ${count} archives instead of one")
endif()

string(REPLACE "," ";" entries "${FILES}")
set(members)
foreach(entry IN LISTS entries)
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 member)
    list(APPEND members "${member}")
endforeach()

execute_process(
    COMMAND "${CMAKE_COMMAND}" -E tar xzf "${archives}" -- ${members}
    WORKING_DIRECTORY "${WORK_DIR}"
    RESULT_VARIABLE result
    ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Could not unpack ${members} from ${PACKAGE}:\n${errors}")
endif()

foreach(entry IN LISTS entries)
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 member)
    list(GET parts 2 expected)
    file(SHA256 "${WORK_DIR}/${member}" actual)
    if(NOT actual STREQUAL expected)
        message(FATAL_ERROR "${member} of ${PACKAGE} has SHA-256 ${actual}, expected ${expected}")
    endif()
endforeach()

foreach(entry IN LISTS entries)
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 member)
    list(GET parts 1 destination)
    get_filename_component(folder "${destination}" DIRECTORY)
    file(MAKE_DIRECTORY "${folder}")
    file(COPY_FILE "${WORK_DIR}/${member}" "${destination}")
endforeach()
file(REMOVE_RECURSE "${WORK_DIR}")
