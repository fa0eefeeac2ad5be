# The CUPS tools answer in the user's language, so some tests run in languages
# the tools translate into. Their locales are generated into the build tree
# with localedef from the sources of Debian's `locales` package and reach the
# tests through LOCPATH; the machine's own locales stay as they are.
find_program(ZUMELI_LOCALEDEF localedef REQUIRED)
set(ZUMELI_TEST_LOCALE_DIR ${PROJECT_BINARY_DIR}/locales)
set(ZUMELI_TEST_LOCALES de_DE ja_JP)
set(test_locale_files)
foreach(locale IN LISTS ZUMELI_TEST_LOCALES)
  set(source /usr/share/i18n/locales/${locale})
  if(NOT EXISTS ${source})
    message(FATAL_ERROR "no locale source ${source}: install Debian's locales package (scripts/install-deps.sh)")
  endif()
  set(folder ${ZUMELI_TEST_LOCALE_DIR}/${locale}.UTF-8)
  add_custom_command(
    OUTPUT ${folder}/LC_MESSAGES/SYS_LC_MESSAGES
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ZUMELI_TEST_LOCALE_DIR}
    COMMAND ${ZUMELI_LOCALEDEF} -i ${locale} -f UTF-8 ${folder}
    DEPENDS ${source}
    COMMENT "Generating the test locale ${locale}.UTF-8"
    VERBATIM)
  list(APPEND test_locale_files ${folder}/LC_MESSAGES/SYS_LC_MESSAGES)
endforeach()
add_custom_target(zumeli-test-locales ALL DEPENDS ${test_locale_files})
