# The programs compiled to WebAssembly with emscripten (Debian: emscripten),
# for node (COURSE_WASM_ENVIRONMENT=node, the default) or for the web page
# (COURSE_WASM_ENVIRONMENT=web). Each program is one file, bin/<name>.js,
# with its WebAssembly inside: node's fetch cannot load a separate .wasm by
# its path, and a page opened from file:// can load only scripts.
set(COURSE_WASM_ENVIRONMENT node CACHE STRING "Where the programs run: node or web")
set_property(CACHE COURSE_WASM_ENVIRONMENT PROPERTY STRINGS node web)
if(NOT COURSE_WASM_ENVIRONMENT MATCHES "^(node|web)$")
  message(FATAL_ERROR "COURSE_WASM_ENVIRONMENT is node or web, not ${COURSE_WASM_ENVIRONMENT}")
endif()

# emscripten's own CMake platform, found beside em++ (emsdk) or, where em++
# is only a script that starts it (Debian), in the folder em-config names.
find_program(COURSE_EMXX NAMES em++ em++.bat REQUIRED)
file(REAL_PATH "${COURSE_EMXX}" emxx)
get_filename_component(emscripten_root "${emxx}" DIRECTORY)
if(NOT EXISTS "${emscripten_root}/cmake/Modules/Platform/Emscripten.cmake")
  find_program(COURSE_EM_CONFIG NAMES em-config em-config.bat REQUIRED)
  execute_process(COMMAND "${COURSE_EM_CONFIG}" EMSCRIPTEN_ROOT
    OUTPUT_VARIABLE emscripten_root OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
include("${emscripten_root}/cmake/Modules/Platform/Emscripten.cmake")

# Debian's emscripten runs its JavaScript tools with the system's node,
# which finds their module acorn only in Debian's folder of node modules.
if(NOT EXISTS "${emscripten_root}/node_modules/acorn" AND EXISTS /usr/share/nodejs/acorn)
  set(CMAKE_CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs")
endif()

# The runtime ends when the program ends: exit, and main's return, run the
# handlers of atexit and the static destructors, and the process ends with
# the program's status.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-sSINGLE_FILE=1 -sEXIT_RUNTIME=1")
if(COURSE_WASM_ENVIRONMENT STREQUAL "node")
  # Standard input, output and error are node's own descriptors, read and
  # written as they come, byte for byte: an answer typed later is waited for.
  string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -sENVIRONMENT=node -sNODERAWFS=1")
  # V8 optimises every function at once (emscripten-node.js says why).
  string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " --pre-js \"${CMAKE_CURRENT_LIST_DIR}/emscripten-node.js\"")
else()
  # In a Web Worker that the page starts (web/worker.js): the page itself
  # only draws the terminal.
  string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -sENVIRONMENT=worker")
endif()
# emcc and wasm-ld warn at the link as well; with warnings as errors, there too.
if(CMAKE_COMPILE_WARNING_AS_ERROR)
  string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -Werror -Wl,--fatal-warnings")
endif()
