# The helpers of the scripts that work the real window (tests/support/xvfb.sh): the text the
# window shows, whether it shows a given picture, and the keys that reach a menu item by its
# title and text. The tests and the window benchmark both use them; the scripts find them
# through NUTROBIX_WINDOW_HELPERS.
if(NOT TARGET window_text)
  add_executable(window_text ${PROJECT_SOURCE_DIR}/tests/support/window_text.cpp
                             ${PROJECT_SOURCE_DIR}/tests/support/xwd_dump.cpp)
  target_link_libraries(window_text PRIVATE nutrobix_ui nutrobix_headless)
  nutrobix_target_settings(window_text)

  add_executable(window_picture ${PROJECT_SOURCE_DIR}/tests/support/window_picture.cpp
                                ${PROJECT_SOURCE_DIR}/tests/support/xwd_dump.cpp
                                ${PROJECT_SOURCE_DIR}/tests/support/rgb_png.cpp)
  target_link_libraries(window_picture PRIVATE PNG::PNG)
  target_include_directories(window_picture PRIVATE ${PROJECT_SOURCE_DIR})
  nutrobix_target_settings(window_picture)

  add_executable(menu_keys ${PROJECT_SOURCE_DIR}/tests/support/menu_keys.cpp)
  target_link_libraries(menu_keys PRIVATE nutrobix_app)
  nutrobix_target_settings(menu_keys)
endif()
set(NUTROBIX_WINDOW_HELPERS
    "NUTROBIX_WINDOW_TEXT=$<TARGET_FILE:window_text>;NUTROBIX_MENU_KEYS=$<TARGET_FILE:menu_keys>;NUTROBIX_WINDOW_PICTURE=$<TARGET_FILE:window_picture>")
