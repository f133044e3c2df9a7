# SPDX-License-Identifier: GPL-3.0-or-later
# The walk check's view and badges, and the map of the walk.
target_sources(pelorin_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/WalkBadgePainter.cpp ${CMAKE_CURRENT_LIST_DIR}/WalkBadgePainter.h
    ${CMAKE_CURRENT_LIST_DIR}/WalkCheckWidget.cpp ${CMAKE_CURRENT_LIST_DIR}/WalkCheckWidget.h
    ${CMAKE_CURRENT_LIST_DIR}/WalkMapWidget.cpp ${CMAKE_CURRENT_LIST_DIR}/WalkMapWidget.h
    ${CMAKE_CURRENT_LIST_DIR}/WalkWatcher.cpp ${CMAKE_CURRENT_LIST_DIR}/WalkWatcher.h
)
