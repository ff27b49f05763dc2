# cmake -DBASE=<db> -DSCHEMA=<sql> -DCATALOGUE=<sql> -DSQLITE3=<program> -P CreeBase.cmake
# Creates BASE from the two SQL files when it does not exist; never touches an
# existing file. The database is built beside it and renamed at the end, so an
# interrupted build leaves no half-made database.
if(EXISTS "${BASE}")
  return()
endif()
get_filename_component(dossier "${BASE}" DIRECTORY)
file(MAKE_DIRECTORY "${dossier}")
set(provisoire "${BASE}.creation")
file(REMOVE "${provisoire}" "${provisoire}-journal" "${BASE}.creation.sql")
# The two SQL files read by sqlite3 itself, in one transaction: nothing is
# written but the database being made, which a failure removes.
execute_process(COMMAND "${SQLITE3}" -bail "${provisoire}"
  "BEGIN;" ".read '${SCHEMA}'" ".read '${CATALOGUE}'" "COMMIT;"
  RESULT_VARIABLE rc OUTPUT_VARIABLE sortie ERROR_VARIABLE erreur)
if(NOT rc EQUAL 0)
  file(REMOVE "${provisoire}" "${provisoire}-journal")
  message(FATAL_ERROR "Reference database not created: ${erreur}${sortie}")
endif()
file(RENAME "${provisoire}" "${BASE}")
message(STATUS "Reference database created: ${BASE}")
