# SPDX-License-Identifier: GPL-3.0-or-later
target_sources(pelorin_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/AboutDialog.cpp ${CMAKE_CURRENT_LIST_DIR}/AboutDialog.h
    ${CMAKE_CURRENT_LIST_DIR}/AboutPictures.qrc
    ${CMAKE_CURRENT_LIST_DIR}/BrowserPanel.cpp ${CMAKE_CURRENT_LIST_DIR}/BrowserPanel.h
    ${CMAKE_CURRENT_LIST_DIR}/ColorGridWidget.cpp ${CMAKE_CURRENT_LIST_DIR}/ColorGridWidget.h
    ${CMAKE_CURRENT_LIST_DIR}/SettingsDialog.cpp ${CMAKE_CURRENT_LIST_DIR}/SettingsDialog.h
)
target_sources(pelorin_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/SettingsEditCommand.cpp ${CMAKE_CURRENT_LIST_DIR}/SettingsEditCommand.h
)
target_sources(pelorin_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/PublishDialog.cpp ${CMAKE_CURRENT_LIST_DIR}/PublishDialog.h
)
