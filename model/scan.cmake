# SPDX-License-Identifier: GPL-3.0-or-later
# Photo decoding and the folder scan.
target_sources(pelorin_core PRIVATE
    DecodedPhoto.h
    ExifBlock.cpp ExifBlock.h
    ExifBlockReader.cpp ExifBlockReader.h
    JpegDecoder.cpp JpegDecoder.h
    PhotoOrientation.cpp PhotoOrientation.h
    PhotoScanner.cpp PhotoScanner.h
    PhotoThumbnail.h
    ThumbnailBatchDecoder.cpp ThumbnailBatchDecoder.h
)
# Photos made ready for web pages.
target_sources(pelorin_core PRIVATE
    ExifSubsetWriter.cpp ExifSubsetWriter.h
    JpegEncoder.cpp JpegEncoder.h
    PhotoResampler.cpp PhotoResampler.h
    WebImageEncoder.cpp WebImageEncoder.h
)
