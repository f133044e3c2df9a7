# SPDX-License-Identifier: GPL-3.0-or-later
# Suggesting links from the photos' capture time, position and compass heading.
target_sources(pelorin_core PRIVATE
    CaptureExifReader.cpp CaptureExifReader.h
    ExifBlockReader.cpp ExifBlockReader.h
    LinkSuggestion.h
    LinkSuggestionGenerator.cpp LinkSuggestionGenerator.h
    PhotoCapture.h
)
