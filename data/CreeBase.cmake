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
set(script "${BASE}.creation.sql")
file(REMOVE "${provisoire}" "${script}")
file(READ "${SCHEMA}" schema)
file(READ "${CATALOGUE}" catalogue)
file(WRITE "${script}" "BEGIN;\n${schema}\n${catalogue}\nCOMMIT;\n")
execute_process(COMMAND "${SQLITE3}" -bail "${provisoire}"
  INPUT_FILE "${script}" RESULT_VARIABLE rc OUTPUT_VARIABLE sortie ERROR_VARIABLE erreur)
file(REMOVE "${script}")
if(NOT rc EQUAL 0)
  file(REMOVE "${provisoire}")
  message(FATAL_ERROR "Reference database not created: ${erreur}${sortie}")
endif()
file(RENAME "${provisoire}" "${BASE}")
message(STATUS "Reference database created: ${BASE}")
