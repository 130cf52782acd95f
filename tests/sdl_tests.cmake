# The desktop platform end to end: the real SDL platform on SDL's offscreen
# video driver, fed real SDL events. The test sets the drivers itself, so it
# runs the same from ctest or by hand.
# The screen reader tests start their own dbus-daemon as the accessibility bus.
add_executable(ft_sdl_e2e ${CMAKE_CURRENT_LIST_DIR}/sdl_e2e_test.cpp
                          ${CMAKE_CURRENT_LIST_DIR}/settings_file_test.cpp
                          ${CMAKE_CURRENT_LIST_DIR}/page_file_test.cpp
                          ${CMAKE_CURRENT_LIST_DIR}/atspi_test.cpp
                          ${CMAKE_CURRENT_LIST_DIR}/atspi_reader.cpp)
target_link_libraries(ft_sdl_e2e PRIVATE ft_sdl ft_headless PkgConfig::DBUS GTest::gtest
                                         GTest::gtest_main)
gtest_discover_tests(ft_sdl_e2e TEST_PREFIX "sdl." DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)

# The same drawing through a GPU renderer (Mesa's GL here), which turns
# sprites as textured triangles. Not under the sanitizers, which report
# Mesa's own allocations.
if(NOT FT_SANITIZE)
  add_test(NAME sdl.opengl.drawing
           COMMAND ft_sdl_e2e
                   --gtest_filter=SdlApp.DrawsCommandsWhereTheCoreMeansThem:SdlApp.DrawsTextAtTheWindowsPixels:SdlApp.DrawsASpritesTextAsGlyphsOnTheGpuAbove1x:Devices/SdlWheel.*)
  set_tests_properties(sdl.opengl.drawing PROPERTIES ENVIRONMENT "SDL_RENDER_DRIVER=opengl"
                                                     TIMEOUT 120)
endif()

# The programs' command lines, the no-display message, and the desktop install.
add_test(NAME sdl.command_lines COMMAND ${CMAKE_CURRENT_LIST_DIR}/cli_test.sh
                                        ${PROJECT_BINARY_DIR})
add_test(NAME sdl.install COMMAND ${CMAKE_CURRENT_LIST_DIR}/install_test.sh ${PROJECT_BINARY_DIR})
set_tests_properties(sdl.command_lines sdl.install PROPERTIES TIMEOUT 120)
