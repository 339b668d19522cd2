# Writes the stored definition into a C++ source, as the resource the program carries.
file(READ ${INPUT} text)
file(WRITE ${OUTPUT} "// Generated from mainfrm.dfm.\nextern const char* const MainFormDefinition;\nconst char* const MainFormDefinition = R\"kvtdfm(${text})kvtdfm\";\n")
