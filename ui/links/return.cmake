# SPDX-License-Identifier: GPL-3.0-or-later
# Return links in one move.
target_sources(pelorin_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/ReturnLinkOffer.cpp ${CMAKE_CURRENT_LIST_DIR}/ReturnLinkOffer.h
)
