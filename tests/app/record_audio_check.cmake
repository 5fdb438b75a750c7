# Runs `shadehold record-audio` twice with the same arguments and checks that both wrote the
# same bytes: a WAV file of exactly SECONDS of 48 kHz stereo 16-bit sound.
# -DSHADEHOLD=<executable> -DOUT=<file.wav> -DSECONDS=<n> -DARGS=<a;b;...>
foreach(take first second)
  file(REMOVE "${OUT}.${take}.wav")
  execute_process(COMMAND "${SHADEHOLD}" record-audio ${ARGS} --seconds ${SECONDS}
                          --out "${OUT}.${take}.wav"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "shadehold record-audio exited ${result}: ${output}${errors}")
  endif()
endforeach()
file(SIZE "${OUT}.first.wav" bytes)
math(EXPR expected "44 + ${SECONDS} * 48000 * 2 * 2")
if(NOT bytes EQUAL expected)
  message(FATAL_ERROR "the WAV file has ${bytes} bytes, not ${expected}")
endif()
# RIFF....WAVEfmt, then PCM (1), 2 channels, 48000 frames a second.
file(READ "${OUT}.first.wav" header LIMIT 28 HEX)
if(NOT header MATCHES "^52494646........57415645666d7420100000000100020080bb0000$")
  message(FATAL_ERROR "not a 48 kHz stereo PCM WAV header: ${header}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${OUT}.first.wav" "${OUT}.second.wav"
  RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "the same seed wrote different bytes")
endif()
message(STATUS "${output}")
