# Every demonstration study read, saved as its annex and read again, the
# annex saved on one machine and read on another: written under French (a
# decimal comma) and read under C, and the reverse, then under an English
# language throughout. The round-trip tool must find no field changed, none
# read differently under the two languages, and no number written with
# rounding noise.
#   cmake -DPYTHON=... -DOUTIL=aller-retour.py -DDEMO=etude_demo.py -DBUILD=... -DRACINE=... -DSORTIE=... -P aller_retour_demo.cmake
file(REMOVE_RECURSE "${SORTIE}")
file(MAKE_DIRECTORY "${SORTIE}")
execute_process(COMMAND "${PYTHON}" "${DEMO}" "${SORTIE}" RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "etude_demo.py: ${rc}")
endif()
file(GLOB etudes "${SORTIE}/*.xlsx")
set(echecs "")
foreach(paire "fr_FR.UTF-8>C.UTF-8" "C.UTF-8>fr_FR.UTF-8" "en_US.UTF-8>en_US.UTF-8")
  string(REPLACE ">" ";" langues "${paire}")
  list(GET langues 0 ecrit)
  list(GET langues 1 relu)
  foreach(etude IN LISTS etudes)
    # The header alone has no pole: there is nothing to export.
    if(etude MATCHES "Sans appui")
      continue()
    endif()
    execute_process(COMMAND "${PYTHON}" "${OUTIL}" "${etude}" --build "${BUILD}" --lang ${ecrit} --relire-sous ${relu}
      WORKING_DIRECTORY "${RACINE}" RESULT_VARIABLE rc OUTPUT_VARIABLE sortie ERROR_VARIABLE erreurs)
    message("${ecrit} -> ${relu}: ${sortie}${erreurs}")
    if(NOT rc EQUAL 0)
      list(APPEND echecs "${etude} (${ecrit} -> ${relu})")
    endif()
  endforeach()
endforeach()
if(echecs)
  message(FATAL_ERROR "Aller-retour modifié : ${echecs}")
endif()
