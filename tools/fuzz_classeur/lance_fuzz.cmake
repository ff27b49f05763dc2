# Runs the reader's fuzz target for DUREE seconds from the seed corpus GRAINES,
# in a fresh working corpus TRAVAIL; a crash, a leak or a hang fails the test
# and leaves its input beside TRAVAIL.
file(REMOVE_RECURSE ${TRAVAIL})
file(MAKE_DIRECTORY ${TRAVAIL})
execute_process(
  COMMAND ${FUZZER} -max_total_time=${DUREE} -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
          -artifact_prefix=${TRAVAIL}-  ${TRAVAIL} ${GRAINES}
  RESULT_VARIABLE resultat)
if(NOT resultat EQUAL 0)
  message(FATAL_ERROR "Le fuzzing du lecteur de classeurs a trouvé une faute (code ${resultat}) : voir ${TRAVAIL}-*")
endif()
