# Installs Orvane's desktop assets: the icon into the hicolor theme and the
# desktop entry. Included from res/CMakeLists.txt; GNUInstallDirs is already
# included by the top-level CMakeLists.txt.

foreach(size 16 32 48 128)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/icons/${size}x${size}/orvane.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/icons/scalable/orvane.svg)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/icons/scalable/orvane.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()

install(FILES ${CMAKE_CURRENT_LIST_DIR}/orvane.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
