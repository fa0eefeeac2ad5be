# What `cmake --install` puts where, and the Debian package CPack makes of it.
#
#   bin/zumeli-print-desktop
#   share/zumeli-print/                      the installed program's resource directory
#   share/applications/<identifier>.desktop
#   share/icons/hicolor/<N>x<N>/apps/<identifier>.png
#   share/metainfo/<identifier>.metainfo.xml  what software centres list
#   share/man/man1/zumeli-print-desktop.1.gz
#   share/doc/zumeli-print/copyright, changelog.gz

set(ZUMELI_EXECUTABLE zumeli-print-desktop)
set(ZUMELI_PACKAGE_NAME zumeli-print)
# The program looks its resources up in ../share/zumeli-print from its own folder.
set(ZUMELI_RESOURCE_DESTINATION share/zumeli-print)
set(ZUMELI_DESKTOP_ICON_SIZES 32 128 256)

# The identity comes from the product's own constants, so the desktop entry cannot drift from them.
string(JSON ZUMELI_PRODUCT_NAME GET "${product_json}" productName)
file(STRINGS ${PROJECT_SOURCE_DIR}/src/app/app_config.h identifier_line REGEX "kIdentifier = \"")
if(NOT identifier_line MATCHES "\"([^\"]+)\"")
  message(FATAL_ERROR "no kIdentifier in src/app/app_config.h")
endif()
set(ZUMELI_IDENTIFIER ${CMAKE_MATCH_1})

install(TARGETS ${ZUMELI_EXECUTABLE} RUNTIME DESTINATION bin)
install(DIRECTORY DESTINATION ${ZUMELI_RESOURCE_DESTINATION})

set(desktop_entry ${PROJECT_BINARY_DIR}/desktop/${ZUMELI_IDENTIFIER}.desktop)
configure_file(${CMAKE_CURRENT_LIST_DIR}/desktop-entry.desktop.in ${desktop_entry} @ONLY)
install(FILES ${desktop_entry} DESTINATION share/applications)

set(package_files ${CMAKE_CURRENT_LIST_DIR}/package)
set(ZUMELI_WEB_ADDRESS ${ZUMELI_PRODUCT_WEB_ADDRESS})
set(metainfo ${PROJECT_BINARY_DIR}/desktop/${ZUMELI_IDENTIFIER}.metainfo.xml)
configure_file(${package_files}/metainfo.xml.in ${metainfo} @ONLY)
install(FILES ${metainfo} DESTINATION share/metainfo)

# Debian wants the manual page and the changelog compressed at the highest level, with no time stamp.
find_program(GZIP gzip REQUIRED)
set(manual_page ${PROJECT_BINARY_DIR}/doc/${ZUMELI_EXECUTABLE}.1.gz)
set(changelog ${PROJECT_BINARY_DIR}/doc/changelog.gz)
foreach(pair "${ZUMELI_EXECUTABLE}.1|${manual_page}" "changelog|${changelog}")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 source)
  list(GET pair 1 compressed)
  add_custom_command(
    OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/doc
    COMMAND sh -c "${GZIP} -9n < \"$1\" > \"$2\"" gzip ${package_files}/${source} ${compressed}
    DEPENDS ${package_files}/${source}
    COMMENT "Compressing ${source}"
    VERBATIM)
endforeach()
add_custom_target(zumeli-package-documents ALL DEPENDS ${manual_page} ${changelog})
install(FILES ${manual_page} DESTINATION share/man/man1)
install(FILES ${package_files}/copyright ${changelog} DESTINATION share/doc/${ZUMELI_PACKAGE_NAME})

# The icons are drawn at each size from the same shapes as the product's app icon.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(image_script ${PROJECT_SOURCE_DIR}/scripts/make-images.py)
set(desktop_icons)
foreach(size IN LISTS ZUMELI_DESKTOP_ICON_SIZES)
  set(icon_folder share/icons/hicolor/${size}x${size}/apps)
  set(icon ${PROJECT_BINARY_DIR}/desktop/${icon_folder}/${ZUMELI_IDENTIFIER}.png)
  add_custom_command(
    OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/desktop/${icon_folder}
    COMMAND Python3::Interpreter ${image_script} --app-icon ${size} ${icon}
    DEPENDS ${image_script}
    COMMENT "Drawing the ${size} pixel desktop icon"
    VERBATIM)
  install(FILES ${icon} DESTINATION ${icon_folder})
  list(APPEND desktop_icons ${icon})
endforeach()
add_custom_target(zumeli-desktop-icons ALL DEPENDS ${desktop_icons})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${ZUMELI_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Zumeli)
set(CPACK_PACKAGE_CONTACT "Zumeli <support@zumeli.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Label designer for thermal label printers")
set(CPACK_PACKAGE_DESCRIPTION "Designs small labels (text, barcodes, QR codes, lines and boxes) and prints\n\
them on thermal label printers through a CUPS raw queue, a TCP socket or a\n\
serial port.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
string(JSON CPACK_DEBIAN_PACKAGE_HOMEPAGE GET "${product_json}" webAddress)
# The linked libraries (GTK, WebKitGTK, ICU, Brotli) come from dpkg-shlibdeps; the
# programs the application starts by name are listed here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "cups-client, xdg-utils")
# The page shows a few emoji (the stuck-queue warning, catalog labels).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-color-emoji")
include(CPack)

add_subdirectory(tests/package)
