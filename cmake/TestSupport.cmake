# Helpers shared by the tests and benchmarks of several folders. Each is a target of its own, so
# a test sees a fixture's header only by linking it, with what the fixture itself needs.

# A scratch assets folder copied from the repository's (header only, standard library).
add_library(test_temp_assets INTERFACE)
sc_headers(test_temp_assets tests/engine/core/temp_assets.h)
sc_headers(test_temp_assets tests/engine/core/log_match.h)

# The game's test fixtures: an app with the game installed, and a play scene on top of it.
add_library(test_game_fixture INTERFACE)
sc_headers(test_game_fixture tests/game/game_fixture.h)
sc_headers(test_game_fixture tests/game/world_fixture.h)
target_link_libraries(test_game_fixture INTERFACE game_run test_temp_assets GTest::gtest)

# The play screen's fixture, also used beside the sound player's tests.
add_library(test_play_scene_fixture INTERFACE)
sc_headers(test_play_scene_fixture tests/game/flow/play_scene_fixture.h)
target_link_libraries(test_play_scene_fixture INTERFACE test_game_fixture)

# The kill -9 harness: briefly in the crash-recovery test, at length in bench/game/kill.
sc_library(test_kill_harness SOURCES tests/support/kill_harness.cpp DEPS game_run HEADERS tests/support)
