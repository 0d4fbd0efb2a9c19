# Lays the data folder beside the program: cmake -DSRC=<data> -DDST=<out/data> -P CopyData.cmake.
# data/help is the help source; the help compiler turns it into vosk2.hlp, so it is not copied.
# Nor is data/questions, the question source that tools/qstc compiles into testdata.qst.
file(GLOB entries LIST_DIRECTORIES true RELATIVE ${SRC} ${SRC}/*)
list(REMOVE_ITEM entries help questions)
list(TRANSFORM entries PREPEND ${SRC}/)
file(MAKE_DIRECTORY ${DST})
if(entries)
  file(COPY ${entries} DESTINATION ${DST})
endif()
