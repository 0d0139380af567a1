# Our own art, sound and fonts, generated at build time from the readable sources in assets/.
# Each generator is a small program of its own; it writes beside the binary (build/img,
# build/sound, build/fonts) and is re-run when its sources or its code change.

set(ASSET_STAMPS)

function(brindlemoor_generator name outdir)
  file(GLOB_RECURSE gen_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/${name}/*.cpp ${CMAKE_SOURCE_DIR}/tools/${name}/*.h
                                                  ${CMAKE_SOURCE_DIR}/tools/common/*.cpp ${CMAKE_SOURCE_DIR}/tools/common/*.h)
  list(FILTER gen_sources INCLUDE REGEX ".*\\.cpp$")
  if(NOT gen_sources)
    return()
  endif()
  file(GLOB_RECURSE gen_inputs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/${outdir}/*)
  add_executable(${name} ${gen_sources})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${BRINDLEMOOR_WARNINGS})
  target_link_libraries(${name} PRIVATE PkgConfig::SDL2 nlohmann_json::nlohmann_json)
  set(stamp ${CMAKE_BINARY_DIR}/${outdir}/.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/${outdir}
    COMMAND ${name} --src ${CMAKE_SOURCE_DIR}/assets/${outdir} --out ${CMAKE_BINARY_DIR}/${outdir}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${name} ${gen_inputs}
    COMMENT "Generating ${outdir}/ with ${name}")
  set(ASSET_STAMPS ${ASSET_STAMPS} ${stamp} PARENT_SCOPE)
endfunction()

brindlemoor_generator(imagegen img)
brindlemoor_generator(soundgen sound)
brindlemoor_generator(fontgen fonts)

add_custom_target(assets ALL DEPENDS ${ASSET_STAMPS})
add_dependencies(brindlemoor assets)
