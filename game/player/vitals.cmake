list(APPEND PLAYER_VITALS_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/krelplayer.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/vitals_damage.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/vitals_sights.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/input_control.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/vitals_templates.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/ammo_text.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/register_vitals.cpp)
