# SPDX-License-Identifier: GPL-3.0-or-later
# The photo block and the folder scan on the window side.
target_sources(pelorin_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/CachedThumbnailDecoder.cpp ${CMAKE_CURRENT_LIST_DIR}/CachedThumbnailDecoder.h
    ${CMAKE_CURRENT_LIST_DIR}/DecodedPhotoImage.cpp ${CMAKE_CURRENT_LIST_DIR}/DecodedPhotoImage.h
    ${CMAKE_CURRENT_LIST_DIR}/PhotoBlockCanvas.cpp ${CMAKE_CURRENT_LIST_DIR}/PhotoBlockCanvas.h
    ${CMAKE_CURRENT_LIST_DIR}/PhotoBlockWidget.cpp ${CMAKE_CURRENT_LIST_DIR}/PhotoBlockWidget.h
    ${CMAKE_CURRENT_LIST_DIR}/PhotoScanRunner.cpp ${CMAKE_CURRENT_LIST_DIR}/PhotoScanRunner.h
    ${CMAKE_CURRENT_LIST_DIR}/ThumbnailCache.cpp ${CMAKE_CURRENT_LIST_DIR}/ThumbnailCache.h
    ${CMAKE_CURRENT_LIST_DIR}/ThumbnailCacheWriter.cpp ${CMAKE_CURRENT_LIST_DIR}/ThumbnailCacheWriter.h
    ${CMAKE_CURRENT_LIST_DIR}/ThumbnailHandleWidget.cpp ${CMAKE_CURRENT_LIST_DIR}/ThumbnailHandleWidget.h
)
