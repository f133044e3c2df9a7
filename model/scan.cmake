# Photo decoding and the folder scan.
target_sources(pelorin_core PRIVATE
    DecodedPhoto.h
    JpegDecoder.cpp JpegDecoder.h
    PhotoScanner.cpp PhotoScanner.h
    ThumbnailBatchDecoder.cpp ThumbnailBatchDecoder.h
)
