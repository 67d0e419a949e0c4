list(APPEND PLAYER_MOTION_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/krel_rigid_body_walker.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/walker_motion.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/named_fields.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/lean_collider_damage.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/smooth_mouse_look.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/camera_control.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/horizontal_bob.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/vertical_bob.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/pain_fade.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/register_motion.cpp)

