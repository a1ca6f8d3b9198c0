# Helpers shared by every module folder.

# GCC 12 reports false -Wrestrict overlaps in inlined std::string concatenation at -O3
# (GCC bug 105329); the warning is off in optimised builds only.
set(RS_WARNINGS -Wall -Wextra -Wpedantic -Werror $<$<AND:$<CONFIG:Release>,$<CXX_COMPILER_ID:GNU>>:-Wno-restrict>
    ${RS_PLATFORM_WARNINGS})

# rs_library(<name> [DEPS <targets>...])
# A static library of every .cpp in the calling folder; the folder's parent tree root
# (engine/ or game/) is on the include path so headers are included as "core/scene.h".
# Back ends for one platform: a file named *_web.cpp is built only for the browser, one listed
# after NATIVE only for the desktop.
function(rs_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;SYSTEM_DEPS;NATIVE" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(EMSCRIPTEN)
    foreach(_native IN LISTS ARG_NATIVE)
      list(REMOVE_ITEM _sources "${CMAKE_CURRENT_SOURCE_DIR}/${_native}")
    endforeach()
  else()
    list(FILTER _sources EXCLUDE REGEX "_web\\.cpp$")
  endif()
  file(GLOB _headers CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  if(_sources)
    add_library(${name} STATIC ${_sources} ${_headers})
    target_compile_options(${name} PRIVATE ${RS_WARNINGS})
    set(_scope PUBLIC)
  else()
    add_library(${name} INTERFACE)
    set(_scope INTERFACE)
  endif()
  target_include_directories(${name} ${_scope} "${PROJECT_SOURCE_DIR}" "${PROJECT_BINARY_DIR}/generated")
  target_compile_features(${name} ${_scope} cxx_std_20)
  if(ARG_DEPS)
    target_link_libraries(${name} ${_scope} ${ARG_DEPS})
  endif()
endfunction()

# rs_test(<name> [DEPS <targets>...])
# One GoogleTest executable of every .cpp in the calling folder, registered with ctest.
function(rs_test name)
  cmake_parse_arguments(ARG "" "" "DEPS;LABELS" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT _sources)
    message(STATUS "${name}: no test sources yet")
    return()
  endif()
  add_executable(${name} ${_sources})
  target_compile_options(${name} PRIVATE ${RS_WARNINGS})
  # The code under test carries the full sanitizer set; the test code itself only the address
  # checks, which halves its compile time (gtest's macros expand to a great deal of code).
  if(RS_SANITIZE)
    target_compile_options(${name} PRIVATE -fno-sanitize=undefined)
    target_sources(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests/support/sanitizer_options.cpp")
  endif()
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  target_compile_definitions(${name} PRIVATE RS_CONTENT_DIR="${RS_CONTENT_DIR}" RS_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                             RS_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy"
                       LABELS "${ARG_LABELS}")
  # The discovered tests lose LABELS behind the list-valued ENVIRONMENT (its entries come out
  # as separate arguments); a folder label reaches every test of the folder.
  if(ARG_LABELS)
    set_property(DIRECTORY APPEND PROPERTY LABELS ${ARG_LABELS})
  endif()
endfunction()

# rs_bench(<name> [DEPS <targets>...]): one Google Benchmark executable per folder.
function(rs_bench name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT _sources)
    return()
  endif()
  add_executable(${name} ${_sources})
  target_compile_options(${name} PRIVATE ${RS_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  target_compile_definitions(${name} PRIVATE RS_CONTENT_DIR="${RS_CONTENT_DIR}" RS_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endfunction()
