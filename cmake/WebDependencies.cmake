# The same targets as Dependencies.cmake for the WebAssembly build: the libraries scripts/web-deps
# built with emscripten under RS_WEB_DEPS, and the header-only ones from Debian's headers, each
# exposed through its own folder (the whole of /usr/include would shadow emscripten's libc).
if(NOT RS_WEB_DEPS OR NOT EXISTS "${RS_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "RS_WEB_DEPS must name the prefix scripts/web-deps prints")
endif()

# The debug panel's back ends are desktop OpenGL: the browser build leaves it out.
set(RS_DEBUG_PANEL OFF)

set(_sysinc "${PROJECT_BINARY_DIR}/web-include")
file(MAKE_DIRECTORY "${_sysinc}")
foreach(_dir nlohmann glm CLI)
  if(NOT EXISTS "${_sysinc}/${_dir}")
    file(CREATE_LINK "/usr/include/${_dir}" "${_sysinc}/${_dir}" SYMBOLIC)
  endif()
endforeach()

function(rs_web_imported name)
  cmake_parse_arguments(ARG "" "" "LIBS;INCLUDES;LINK_OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(_libs)
  foreach(_lib IN LISTS ARG_LIBS)
    list(APPEND _libs "${RS_WEB_DEPS}/lib/lib${_lib}.a")
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDES}"
                        INTERFACE_LINK_LIBRARIES "${_libs}" INTERFACE_LINK_OPTIONS "${ARG_LINK_OPTIONS}")
endfunction()

# What the older libc++ of emscripten 3.1.6 lacks (see cmake/web/compat/).
set(_compat "${PROJECT_SOURCE_DIR}/cmake/web/compat")
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:SHELL:-isystem ${_compat}>"
                    "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${_compat}/libcxx_compat.h>")
# Warnings of clang's -Wall that GCC's (the desktop build's, where warnings are errors) lacks.
set(RS_PLATFORM_WARNINGS -Wno-overloaded-virtual -Wno-unused-private-field
    -Wno-potentially-evaluated-expression)
# Wasm SIMD runs the SSE2 paths of the hot loops (emscripten maps the intrinsics).
add_compile_options(-msimd128 -msse2)
# Coroutines hand over to each other with tail calls (the calls they must make as such).
# Clang 14 turns other calls in tail position into tail calls too, and for arguments passed
# by value it copies them into the caller's frame, which the tail call has already given
# back: the callee reads whatever its own frame wrote there (a box query's centre, say).
# Sibling-call optimisation off leaves only the coroutines' tail calls.
add_compile_options(-mtail-call -fno-optimize-sibling-calls)
add_link_options(-mtail-call)
# Content and records that fail to parse are reported through exceptions: native wasm ones.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

rs_web_imported(SDL2::SDL2 LIBS SDL2 INCLUDES "${RS_WEB_DEPS}/include/SDL2;${RS_WEB_DEPS}/include")
rs_web_imported(SQLite::SQLite3 LIBS sqlite3 INCLUDES "${RS_WEB_DEPS}/include" LINK_OPTIONS "-lidbfs.js")
rs_web_imported(PkgConfig::SAMPLERATE LIBS samplerate INCLUDES "${RS_WEB_DEPS}/include")
rs_web_imported(PkgConfig::VORBISFILE LIBS vorbisfile vorbis ogg INCLUDES "${RS_WEB_DEPS}/include")
rs_web_imported(rs::bullet LIBS BulletDynamics BulletCollision LinearMath
                INCLUDES "${RS_WEB_DEPS}/include/bullet")
rs_web_imported(OpenGL::GL LINK_OPTIONS "-sMIN_WEBGL_VERSION=2;-sMAX_WEBGL_VERSION=2")
rs_web_imported(OpenGL::EGL)
rs_web_imported(nlohmann_json::nlohmann_json INCLUDES "${_sysinc}")
rs_web_imported(glm::glm INCLUDES "${_sysinc}")
rs_web_imported(CLI11::CLI11 INCLUDES "${_sysinc}")
rs_web_imported(Threads::Threads)

# Debian's libstb.so holds the implementations; here they are compiled from its headers.
set(_stb_impl "${PROJECT_BINARY_DIR}/web-stb/stb_implementation.c")
file(WRITE "${_stb_impl}.in"
     "#define STB_IMAGE_IMPLEMENTATION\n#include <stb_image.h>\n"
     "#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n"
     "#define STB_TRUETYPE_IMPLEMENTATION\n#include <stb_truetype.h>\n"
     "#define STB_PERLIN_IMPLEMENTATION\n#include <stb_perlin.h>\n"
     "#include <stb_vorbis.h>\n")
configure_file("${_stb_impl}.in" "${_stb_impl}" COPYONLY)
add_library(rs_web_stb STATIC "${_stb_impl}")
target_include_directories(rs_web_stb SYSTEM PUBLIC /usr/include/stb)
target_compile_options(rs_web_stb PRIVATE -O2 -w)
add_library(PkgConfig::STB ALIAS rs_web_stb)
