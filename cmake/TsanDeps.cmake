# Under RS_TSAN, TBB and Bullet come from scripts/tsan-deps, built with ThreadSanitizer from
# the sources of the installed Debian packages: the sanitizer sees TBB's joins and Bullet's
# memory accesses only when they are instrumented themselves. A TBB_DIR or BULLET_INCLUDE_DIR
# given by hand elsewhere is kept (e.g. Debian's own, to see what the instrumentation hides).

# rs_tsan_prefix(<source package> <binary package> <out variable>)
function(rs_tsan_prefix source binary out)
  execute_process(COMMAND dpkg-query -W "-f=\${Version}" ${binary} OUTPUT_VARIABLE version
                  RESULT_VARIABLE status ERROR_QUIET)
  if(DEFINED ENV{XDG_CACHE_HOME})
    set(cache "$ENV{XDG_CACHE_HOME}")
  else()
    set(cache "$ENV{HOME}/.cache")
  endif()
  set(prefix "${cache}/ropeswarm/tsan-deps/${source}-${version}/prefix")
  if(NOT status EQUAL 0 OR NOT EXISTS "${prefix}/../done")
    message(FATAL_ERROR "No ThreadSanitizer build of ${source} in ${prefix}: run scripts/tsan-deps")
  endif()
  set(${out} "${prefix}" PARENT_SCOPE)
endfunction()

if(NOT TBB_DIR OR TBB_DIR MATCHES "/ropeswarm/tsan-deps/")
  rs_tsan_prefix(onetbb libtbb-dev _tbb)
  set(TBB_DIR "${_tbb}/lib/cmake/TBB" CACHE PATH "TBB's CMake package folder" FORCE)
endif()

if(NOT BULLET_INCLUDE_DIR OR BULLET_INCLUDE_DIR MATCHES "/ropeswarm/tsan-deps/")
  rs_tsan_prefix(bullet libbullet-dev _bullet)
  set(BULLET_INCLUDE_DIR "${_bullet}/include/bullet" CACHE PATH "Bullet's headers" FORCE)
  foreach(_pair DYNAMICS:BulletDynamics COLLISION:BulletCollision MATH:LinearMath
                SOFTBODY:BulletSoftBody)
    string(REPLACE ":" ";" _pair "${_pair}")
    list(GET _pair 0 _part)
    list(GET _pair 1 _lib)
    set(BULLET_${_part}_LIBRARY "${_bullet}/lib/lib${_lib}.so" CACHE FILEPATH "" FORCE)
  endforeach()
endif()
