zed_test(player_vitals_tests
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/vitals_damage_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/vitals_frame_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/vitals_input_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ammo_text_test.cpp
  DEPS zed_game_player zed_game_weapons zed_content)
# The heads-up templates are checked from the source tree.
target_compile_definitions(player_vitals_tests PRIVATE ZED_CONTENT_DIR="${CMAKE_SOURCE_DIR}/content")
