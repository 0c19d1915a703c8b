# Settings every target of ours shares: warnings as errors and, in the checked build, sanitizers.

if(SPEAKDESK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

function(speakdesk_target target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
  target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS QT_USE_QSTRINGBUILDER)
endfunction()

# A GoogleTest executable that runs on Qt's offscreen platform.
function(speakdesk_test name)
  add_executable(${name} ${ARGN})
  speakdesk_target(${name})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock speakdesk_test_main)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# Runs a test program's tests also on the two X displays scripts/test starts: one with a window
# manager (openbox) and one bare. Tests on one display run one at a time: they move the pointer
# and take the focus.
function(speakdesk_test_on_displays name)
  foreach(display wm bare)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 TEST_SUFFIX ".${display}"
      PROPERTIES ENVIRONMENT "SPEAKDESK_TEST_DISPLAY=${display}" RESOURCE_LOCK "display-${display}")
  endforeach()
endfunction()
