zed_test(player_motion_tests
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/motion_walker_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/motion_camera_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/motion_template_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/motion_level_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/motion_walker_maths_test.cpp
  DEPS zed_game_player zed_game_weapons zed_content)
# The rig template is checked from the source tree.
target_compile_definitions(player_motion_tests PRIVATE ZED_CONTENT_DIR="${CMAKE_SOURCE_DIR}/content")
