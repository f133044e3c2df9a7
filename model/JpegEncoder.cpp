// SPDX-License-Identifier: GPL-3.0-or-later
#include "JpegEncoder.h"

#include "FileError.h"

#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE and size_t declared first
#include <cstdlib>
#include <jpeglib.h>
#include <memory>

namespace pelorin {

namespace {

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void jumpOnError(j_common_ptr cinfo) {
    auto *manager = reinterpret_cast<ErrorManager *>(cinfo->err);
    cinfo->err->format_message(cinfo, manager->message);
    std::longjmp(manager->jump, 1);
}

// What the jump-protected part hands out lives in the caller's frame, as in the decoder.
struct EncodeState {
    const uchar *pixels;
    QSize size;
    qsizetype bytesPerLine;
    int quality;
    bool progressive; // otherwise baseline, colour at full resolution
    const QByteArray *exif;
    unsigned char *buffer = nullptr;
    unsigned long length = 0;
};

bool encodeProtected(jpeg_compress_struct *cinfo, ErrorManager *errors, EncodeState *state) {
    if (setjmp(errors->jump))
        return false;
    jpeg_create_compress(cinfo);
    jpeg_mem_dest(cinfo, &state->buffer, &state->length);
    cinfo->image_width = JDIMENSION(state->size.width());
    cinfo->image_height = JDIMENSION(state->size.height());
    cinfo->input_components = 4;
    cinfo->in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(cinfo);
    jpeg_set_quality(cinfo, state->quality, TRUE);
    if (state->progressive) {
        jpeg_simple_progression(cinfo);
    } else {
        for (int c = 0; c < cinfo->num_components; ++c)
            cinfo->comp_info[c].h_samp_factor = cinfo->comp_info[c].v_samp_factor = 1;
    }
    // Browsers take a three-component JPEG as YCbCr without the JFIF segment.
    cinfo->write_JFIF_header = FALSE;
    cinfo->write_Adobe_marker = FALSE;
    jpeg_start_compress(cinfo, TRUE);
    if (!state->exif->isEmpty())
        jpeg_write_marker(cinfo, JPEG_APP0 + 1,
                          reinterpret_cast<const JOCTET *>(state->exif->constData()),
                          unsigned(state->exif->size()));
    while (cinfo->next_scanline < cinfo->image_height) {
        auto *row = const_cast<JSAMPLE *>(state->pixels +
                                          qsizetype(cinfo->next_scanline) * state->bytesPerLine);
        jpeg_write_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_compress(cinfo);
    return true;
}

QByteArray encode(EncodeState state, const QString &name) {
    jpeg_compress_struct cinfo{};
    ErrorManager errors{};
    cinfo.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = jumpOnError;
    const std::unique_ptr<jpeg_compress_struct, void (*)(j_compress_ptr)> release(
        &cinfo, jpeg_destroy_compress);
    const bool done = encodeProtected(&cinfo, &errors, &state);
    const std::unique_ptr<unsigned char, void (*)(void *)> buffer(state.buffer, std::free);
    if (!done)
        throw FileError(QStringLiteral("Не удалось сжать фотографию %1 в JPEG (%2)")
                            .arg(name, QString::fromLocal8Bit(errors.message)));
    return QByteArray(reinterpret_cast<const char *>(state.buffer), qsizetype(state.length));
}

} // namespace

QByteArray JpegEncoder::encodeProgressive(const QByteArray &pixels, QSize size, int quality,
                                          const QByteArray &exif, const QString &name) {
    return encode({reinterpret_cast<const uchar *>(pixels.constData()), size,
                   qsizetype(size.width()) * 4, quality, true, &exif},
                  name);
}

QByteArray JpegEncoder::encodeBaseline(const uchar *pixels, QSize size, qsizetype bytesPerLine,
                                       int quality, const QString &name) {
    const QByteArray noExif;
    return encode({pixels, size, bytesPerLine, quality, false, &noExif}, name);
}

} // namespace pelorin
