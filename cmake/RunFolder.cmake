# Lays out ${TARVOK_RUN_DIR}: what the game reads from content/ is linked in (so
# files saved there land in the source tree), media/generated and sounds are
# filled by the build, and plugins.cfg names this machine's Ogre plug-in folder.
set(_content "${PROJECT_SOURCE_DIR}/content")
file(MAKE_DIRECTORY "${TARVOK_RUN_DIR}/media")
# Older run folders linked sounds/ into content/; the generator must not write there.
if(IS_SYMLINK "${TARVOK_RUN_DIR}/sounds")
  file(REMOVE "${TARVOK_RUN_DIR}/sounds")
endif()
foreach(entry config.lua resources.cfg ogre.default.cfg scripts gestures spells html media/materials
              media/constructions)
  if(NOT EXISTS "${_content}/${entry}")
    message(FATAL_ERROR "content/${entry} is missing")
  endif()
  file(CREATE_LINK "${_content}/${entry}" "${TARVOK_RUN_DIR}/${entry}" SYMBOLIC)
endforeach()

if(NOT EXISTS "${OGRE_PLUGIN_DIR}/RenderSystem_GL.so")
  message(FATAL_ERROR "Ogre's RenderSystem_GL is not in ${OGRE_PLUGIN_DIR}")
endif()
configure_file("${_content}/plugins.cfg.in" "${TARVOK_RUN_DIR}/plugins.cfg" @ONLY)

# The render settings: the defaults until the game's dialog saves the user's choice.
if(NOT EXISTS "${TARVOK_RUN_DIR}/ogre.cfg")
  file(COPY_FILE "${_content}/ogre.default.cfg" "${TARVOK_RUN_DIR}/ogre.cfg")
endif()
