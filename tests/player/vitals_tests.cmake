zed_test(player_vitals_tests
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/vitals_damage_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/vitals_frame_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/vitals_input_test.cpp
  DEPS zed_game_player zed_game_weapons)
