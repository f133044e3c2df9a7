# Photo decoding and the folder scan.
target_sources(pelorin_core PRIVATE
    DecodedPhoto.h
    ExifBlock.cpp ExifBlock.h
    JpegDecoder.cpp JpegDecoder.h
    PhotoOrientation.cpp PhotoOrientation.h
    PhotoScanner.cpp PhotoScanner.h
    PhotoThumbnail.h
    ThumbnailBatchDecoder.cpp ThumbnailBatchDecoder.h
)
