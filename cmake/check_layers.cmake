# Fails when a source file includes a header it may not: each folder may
# include only itself and the folders its row allows. The stage folders of
# core follow one another in the order the run takes them; the scan wing
# and the console stand side by side on files. The test doubles under
# tests/ are never included from src/, and core includes no I/O header.
set(stages core core/options core/scan/simd core/scan core/report core/audit core/export core/export/html)
set(earlier "")
foreach(stage ${stages})
  list(APPEND earlier ${stage})
  set(allowed_${stage} ${earlier})
endforeach()
set(allowed_files ${stages} files)
set(allowed_scan ${allowed_files} scan)
set(allowed_console ${allowed_files} console)
set(allowed_run ${allowed_files} scan console run)
set(allowed_host ${allowed_run} host)
set(folders ${stages} files scan console run host)

# Headers that read or write files, streams or the terminal.
set(io_headers "fstream|iostream|istream|ostream|cstdio|stdio\\.h|filesystem|unistd\\.h|fcntl\\.h|sys/[a-z_]+\\.h|termios\\.h|dirent\\.h")

foreach(folder ${folders})
  file(GLOB sources ${SOURCE_DIR}/src/${folder}/*.h ${SOURCE_DIR}/src/${folder}/*.cpp ${SOURCE_DIR}/src/${folder}/*.inc)
  foreach(source ${sources})
    file(RELATIVE_PATH shown ${SOURCE_DIR} ${source})
    file(STRINGS ${source} includes REGEX "^#include \"")
    foreach(line ${includes})
      string(REGEX REPLACE "^#include \"(.*)/[^/]+\".*" "\\1" target "${line}")
      list(FIND allowed_${folder} "${target}" index)
      if(index EQUAL -1)
        message(FATAL_ERROR "${shown}: src/${folder} may not include ${line}")
      endif()
    endforeach()
    if(folder MATCHES "^core")
      file(STRINGS ${source} system_includes REGEX "^#include <(${io_headers})>")
      if(system_includes)
        list(GET system_includes 0 first)
        message(FATAL_ERROR "${shown}: core does no I/O, yet includes ${first}")
      endif()
    endif()
  endforeach()
endforeach()
