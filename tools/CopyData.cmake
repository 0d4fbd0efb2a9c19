# Lays data/ beside the program, less the question source (a folder named questions), which
# tools/qstc compiles into it.
# cmake -DFROM=<data folder> -DTO=<output data folder> -P CopyData.cmake
file(COPY ${FROM}/ DESTINATION ${TO}
  PATTERN "questions" EXCLUDE
  PATTERN ".keep" EXCLUDE)
