# SPDX-License-Identifier: GPL-3.0-or-later
target_sources(pelorin_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/ControlDrag.cpp ${CMAKE_CURRENT_LIST_DIR}/ControlDrag.h
    ${CMAKE_CURRENT_LIST_DIR}/DirectionCellWidget.cpp ${CMAKE_CURRENT_LIST_DIR}/DirectionCellWidget.h
    ${CMAKE_CURRENT_LIST_DIR}/LinkAreaShape.cpp ${CMAKE_CURRENT_LIST_DIR}/LinkAreaShape.h
    ${CMAKE_CURRENT_LIST_DIR}/LinkEditor.cpp ${CMAKE_CURRENT_LIST_DIR}/LinkEditor.h
    ${CMAKE_CURRENT_LIST_DIR}/PhotoSelector.cpp ${CMAKE_CURRENT_LIST_DIR}/PhotoSelector.h
    ${CMAKE_CURRENT_LIST_DIR}/PictureWidget.cpp ${CMAKE_CURRENT_LIST_DIR}/PictureWidget.h
    ${CMAKE_CURRENT_LIST_DIR}/PreviewFrameWidget.cpp ${CMAKE_CURRENT_LIST_DIR}/PreviewFrameWidget.h
    ${CMAKE_CURRENT_LIST_DIR}/PreviewImageWidget.cpp ${CMAKE_CURRENT_LIST_DIR}/PreviewImageWidget.h
    ${CMAKE_CURRENT_LIST_DIR}/PreviewPaneWidget.cpp ${CMAKE_CURRENT_LIST_DIR}/PreviewPaneWidget.h
    ${CMAKE_CURRENT_LIST_DIR}/StretchToggleButton.cpp ${CMAKE_CURRENT_LIST_DIR}/StretchToggleButton.h
)
# Edits as steps of the undo history.
target_sources(pelorin_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/CommentEditCommand.cpp ${CMAKE_CURRENT_LIST_DIR}/CommentEditCommand.h
    ${CMAKE_CURRENT_LIST_DIR}/PageTextEditCommand.cpp ${CMAKE_CURRENT_LIST_DIR}/PageTextEditCommand.h
    ${CMAKE_CURRENT_LIST_DIR}/RecordEditCommand.cpp ${CMAKE_CURRENT_LIST_DIR}/RecordEditCommand.h
)
