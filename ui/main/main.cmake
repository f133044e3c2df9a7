# SPDX-License-Identifier: GPL-3.0-or-later
target_sources(pelorin_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Application.cpp ${CMAKE_CURRENT_LIST_DIR}/Application.h
    ${CMAKE_CURRENT_LIST_DIR}/LayoutSettings.cpp ${CMAKE_CURRENT_LIST_DIR}/LayoutSettings.h
    ${CMAKE_CURRENT_LIST_DIR}/MainWindow.cpp ${CMAKE_CURRENT_LIST_DIR}/MainWindow.h
    ${CMAKE_CURRENT_LIST_DIR}/ToolBarPictures.qrc
)
