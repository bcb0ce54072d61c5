# Compresses a file as Debian wants its documentation and manual pages compressed, without the
# name and time of the file (gzip -9n), so that the same text always gives the same bytes.
#
#   cmake -DGZIP=/bin/gzip -DINPUT=file -DOUTPUT=file.gz -P Gzip.cmake
execute_process(COMMAND "${GZIP}" -9nc "${INPUT}" OUTPUT_FILE "${OUTPUT}" COMMAND_ERROR_IS_FATAL ANY)
