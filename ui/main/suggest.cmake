# SPDX-License-Identifier: GPL-3.0-or-later
# Proposing links from the photos' capture data, and reviewing the proposals.
target_sources(pelorin_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/SuggestionTools.cpp ${CMAKE_CURRENT_LIST_DIR}/SuggestionTools.h
    ${CMAKE_CURRENT_LIST_DIR}/SuggestPictures.qrc
    ${CMAKE_CURRENT_LIST_DIR}/../workspace/SuggestionReviewWidget.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../workspace/SuggestionReviewWidget.h
)
