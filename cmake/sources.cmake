# The sources of the engine layer and of the game, shared by the native build and the web build
# so that neither keeps its own list. ZT_ROOT is the repository root.
file(GLOB ZT_CORE_SOURCES CONFIGURE_DEPENDS
  ${ZT_ROOT}/platform/engine/*.cpp ${ZT_ROOT}/platform/ar/*.cpp ${ZT_ROOT}/platform/ui/*.cpp ${ZT_ROOT}/platform/content/*.cpp
  ${ZT_ROOT}/platform/sim/*.cpp ${ZT_ROOT}/platform/services/*.cpp ${ZT_ROOT}/platform/util/*.cpp
  ${ZT_ROOT}/platform/text/*.cpp)
file(GLOB_RECURSE ZT_GAME_SOURCES CONFIGURE_DEPENDS
  ${ZT_ROOT}/shell/*.cpp ${ZT_ROOT}/location/*.cpp ${ZT_ROOT}/stages/*.cpp
  ${ZT_ROOT}/missions/*.cpp ${ZT_ROOT}/puzzle/*.cpp)
