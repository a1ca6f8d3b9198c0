# The browser build of the ropeswarm target: RS_WEB_OUT/index.html with index.js, index.wasm and
# the content packed into index.data, mounted at /content.
set(RS_WEB_OUT "${PROJECT_BINARY_DIR}/page" CACHE PATH "Where the page and its files go")
set(_web "${PROJECT_SOURCE_DIR}/packaging/web")
set_target_properties(ropeswarm PROPERTIES OUTPUT_NAME index SUFFIX ".html"
                      RUNTIME_OUTPUT_DIRECTORY "${RS_WEB_OUT}")
target_link_options(ropeswarm PRIVATE
  "--shell-file=${_web}/shell.html"
  "--pre-js=${_web}/ropeswarm_pre.js"
  "--preload-file=${RS_CONTENT_DIR}@/content"
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  -sEXIT_RUNTIME=0 -sENVIRONMENT=web "-sEXPORTED_RUNTIME_METHODS=['callMain']"
  -sINVOKE_RUN=0 -lidbfs.js
  "--js-library=${_web}/ropeswarm_library.js" -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=ropeswarm_sdl_helpers
  # Debian's emscripten comes without the HTML minifier.
  -sMINIFY_HTML=0)
set_property(TARGET ropeswarm APPEND PROPERTY LINK_DEPENDS "${_web}/shell.html"
             "${_web}/ropeswarm_pre.js" "${_web}/ropeswarm_library.js")
# The page calls its own entry point; the desktop's main() restarts processes, which a page cannot.
get_target_property(_app_sources ropeswarm SOURCES)
list(REMOVE_ITEM _app_sources main.cpp)
set_property(TARGET ropeswarm PROPERTY SOURCES ${_app_sources} main_web.cpp)

# The physics queries as compiled for the browser, run under node by scripts/web-test.
add_executable(web_physics_check "${PROJECT_SOURCE_DIR}/tests/web/physics_queries_check.cpp")
target_link_libraries(web_physics_check PRIVATE engine_physics)
target_compile_options(web_physics_check PRIVATE ${RS_WARNINGS})
target_link_options(web_physics_check PRIVATE -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0
                    -sALLOW_MEMORY_GROWTH=1)
set_target_properties(web_physics_check PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/checks")
