# Writes a stored form definition into a C++ source and header, as the
# resource a program carries: `cmake -DINPUT=form.dfm -DOUTPUT_SOURCE=x.cpp
# -DOUTPUT_HEADER=x.h -DNAME=Identifier -P KvtPackEmbedScript.cmake`.
file(READ ${INPUT} text)
# The text goes into a raw string literal, which this sequence would end.
string(FIND "${text}" ")kvtdfm\"" closing)
if(NOT closing EQUAL -1)
  message(FATAL_ERROR "${INPUT} holds the sequence )kvtdfm\" and cannot be embedded")
endif()
get_filename_component(input_name ${INPUT} NAME)
get_filename_component(header_name ${OUTPUT_HEADER} NAME)
file(WRITE ${OUTPUT_HEADER} "// Generated from ${input_name}.\n#pragma once\nextern const char* const ${NAME};\n")
file(WRITE ${OUTPUT_SOURCE} "// Generated from ${input_name}.\n#include \"${header_name}\"\nconst char* const ${NAME} = R\"kvtdfm(${text})kvtdfm\";\n")
