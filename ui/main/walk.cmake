# SPDX-License-Identifier: GPL-3.0-or-later
# Seeing the walk as a whole: the commands and views of its check and its map.
target_sources(pelorin_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/WalkTools.cpp ${CMAKE_CURRENT_LIST_DIR}/WalkTools.h
    ${CMAKE_CURRENT_LIST_DIR}/WalkPictures.qrc
)
