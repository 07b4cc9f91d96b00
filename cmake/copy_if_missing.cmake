# Copies SRC to DST only when DST does not exist, so a rebuild never empties a used vault.
if(NOT EXISTS "${DST}")
  file(COPY_FILE "${SRC}" "${DST}")
endif()
