target_sources(pelorin_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/FolderBrowserWidget.cpp ${CMAKE_CURRENT_LIST_DIR}/FolderBrowserWidget.h
)
