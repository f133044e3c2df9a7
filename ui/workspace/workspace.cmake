# SPDX-License-Identifier: GPL-3.0-or-later
target_sources(pelorin_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/FolderBrowserWidget.cpp ${CMAKE_CURRENT_LIST_DIR}/FolderBrowserWidget.h
)
target_sources(pelorin_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/PageSaver.cpp ${CMAKE_CURRENT_LIST_DIR}/PageSaver.h
)
