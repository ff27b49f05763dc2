# Every demonstration study read, saved as its annex and read again, under a
# French-less machine language and an English one: the round-trip tool must
# find no field changed and no number written with rounding noise.
#   cmake -DPYTHON=... -DOUTIL=aller-retour.py -DDEMO=etude_demo.py -DBUILD=... -DRACINE=... -DSORTIE=... -P aller_retour_demo.cmake
file(REMOVE_RECURSE "${SORTIE}")
file(MAKE_DIRECTORY "${SORTIE}")
execute_process(COMMAND "${PYTHON}" "${DEMO}" "${SORTIE}" RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "etude_demo.py: ${rc}")
endif()
file(GLOB etudes "${SORTIE}/*.xlsx")
set(echecs "")
# The last pass saves on a French machine and reads on another.
foreach(langue C.UTF-8 en_US.UTF-8 "fr_FR.UTF-8;--relire-sous;C.UTF-8")
  foreach(etude IN LISTS etudes)
    # The header alone has no pole: there is nothing to export.
    if(etude MATCHES "Sans appui")
      continue()
    endif()
    execute_process(COMMAND "${PYTHON}" "${OUTIL}" "${etude}" --build "${BUILD}" --lang ${langue}
      WORKING_DIRECTORY "${RACINE}" RESULT_VARIABLE rc OUTPUT_VARIABLE sortie ERROR_VARIABLE erreurs)
    message("${langue}: ${sortie}${erreurs}")
    if(NOT rc EQUAL 0)
      list(APPEND echecs "${etude} (${langue})")
    endif()
  endforeach()
endforeach()
if(echecs)
  message(FATAL_ERROR "Aller-retour modifié : ${echecs}")
endif()
