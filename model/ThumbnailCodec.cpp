// SPDX-License-Identifier: GPL-3.0-or-later
#include "ThumbnailCodec.h"

#include "FileError.h"
#include "JpegDecoder.h"
#include "JpegEncoder.h"

#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE and size_t declared first
#include <jpeglib.h>
#include <memory>

namespace pelorin {

namespace {

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

[[noreturn]] void jumpOnError(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<ErrorManager *>(cinfo->err)->jump, 1);
}

// libjpeg's warnings (data it could read around) change nothing here.
void ignoreMessage(j_common_ptr, int) {}

// What the decode hands out lives in the caller's frame: no object with a destructor is
// skipped by the jump.
bool expandProtected(jpeg_decompress_struct *cinfo, ErrorManager *errors, const QByteArray *jpeg,
                     QSize atLeast, DecodedPhoto *photo) {
    if (setjmp(errors->jump))
        return false;
    jpeg_create_decompress(cinfo);
    jpeg_mem_src(cinfo, reinterpret_cast<const unsigned char *>(jpeg->constData()),
                 static_cast<unsigned long>(jpeg->size()));
    jpeg_read_header(cinfo, TRUE);
    photo->pixelSize = QSize(int(cinfo->image_width), int(cinfo->image_height));
    if (!atLeast.isEmpty()) {
        cinfo->scale_num = unsigned(JpegDecoder::scaleNumerator(photo->pixelSize, atLeast));
        cinfo->scale_denom = 8;
    }
    cinfo->out_color_space = JCS_EXT_BGRX;
    cinfo->dct_method = JDCT_ISLOW;
    jpeg_start_decompress(cinfo);
    photo->imageSize = QSize(int(cinfo->output_width), int(cinfo->output_height));
    photo->pixels.resize(qsizetype(photo->bytesPerLine()) * photo->imageSize.height());
    while (cinfo->output_scanline < cinfo->output_height) {
        JSAMPROW row = reinterpret_cast<JSAMPLE *>(photo->pixels.data()) +
                       qsizetype(cinfo->output_scanline) * photo->bytesPerLine();
        jpeg_read_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_decompress(cinfo);
    return true;
}

} // namespace

QByteArray ThumbnailCodec::compress(const uchar *pixels, QSize size, qsizetype bytesPerLine,
                                    const QString &name) {
    if (size.isEmpty())
        return {};
    return JpegEncoder::encodeBaseline(pixels, size, bytesPerLine, Quality, name);
}

DecodedPhoto ThumbnailCodec::compressPicture(DecodedPhoto &&photo, const QString &name) {
    if (photo.imageSize.isEmpty() ||
        photo.pixels.size() < qsizetype(photo.bytesPerLine()) * photo.imageSize.height())
        return std::move(photo);
    try {
        photo.compressed = compress(reinterpret_cast<const uchar *>(photo.pixels.constData()),
                                    photo.imageSize, photo.bytesPerLine(), name);
    } catch (const FileError &) {
        return std::move(photo);
    }
    photo.pixels = QByteArray();
    return std::move(photo);
}

DecodedPhoto ThumbnailCodec::expand(const QByteArray &jpeg, QSize atLeast) {
    jpeg_decompress_struct cinfo{};
    ErrorManager errors{};
    cinfo.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = jumpOnError;
    errors.pub.emit_message = ignoreMessage;
    const std::unique_ptr<jpeg_decompress_struct, void (*)(j_decompress_ptr)> release(
        &cinfo, jpeg_destroy_decompress);
    DecodedPhoto photo;
    if (jpeg.isEmpty() || !expandProtected(&cinfo, &errors, &jpeg, atLeast, &photo))
        return {};
    return photo;
}

} // namespace pelorin
