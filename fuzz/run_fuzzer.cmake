# Runs one libFuzzer target for a bounded time on a scratch copy of its seed corpus, so the run
# never writes into the source tree. Every seed is run first, so a saved crash input acts as a
# regression case. Fails when the fuzzer reports anything.
#   cmake -DFUZZER=<exe> -DCORPUS=<seed dir> -DWORK=<scratch dir> -DSECONDS=<n> -P run_fuzzer.cmake

foreach(var FUZZER CORPUS WORK SECONDS)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "run_fuzzer.cmake needs -D${var}=...")
    endif()
endforeach()
if(NOT IS_DIRECTORY "${CORPUS}")
    message(FATAL_ERROR "No seed corpus at ${CORPUS}")
endif()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/artifacts")
file(COPY "${CORPUS}/" DESTINATION "${WORK}/corpus")

# -timeout: one input taking this long counts as a hang. -max_len is above every seed.
execute_process(
    COMMAND "${FUZZER}" -max_total_time=${SECONDS} -timeout=10 -rss_limit_mb=2048
            -max_len=4096 -print_final_stats=1 -artifact_prefix=${WORK}/artifacts/
            "${WORK}/corpus"
    RESULT_VARIABLE result)

file(GLOB findings "${WORK}/artifacts/*")
if(NOT result EQUAL 0 OR findings)
    message(FATAL_ERROR "The fuzzer found a fault (exit ${result}); the input is saved in "
        "${WORK}/artifacts. Add it to ${CORPUS} once the fault is mended.")
endif()
