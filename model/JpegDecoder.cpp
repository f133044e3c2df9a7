#include "JpegDecoder.h"

#include "ExifOrientationReader.h"
#include "FileError.h"
#include "PhotoOrientation.h"

#include <QFile>
#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE and size_t declared first
#include <jpeglib.h>
#include <memory>
#include <vector>

namespace pelorin {

namespace {

enum class DecodeMode { Header, Thumbnail, Full };

// libjpeg reports fatal errors through error_exit, which must not return; we jump back
// to the decoding function instead of letting it call exit().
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

// Warnings (a truncated file, extra bytes) let the decode go on; they are not printed.
void dropMessage(j_common_ptr) {}

// What the jump-protected part writes. It lives in the caller's frame, so a longjmp
// leaves no half-built C++ object behind in the frame that called setjmp.
struct DecodeState {
    DecodeMode mode;
    QSize box;
    QSize pixelSize;
    QSize outputSize;
    QByteArray pixels;
};

// Returns false when libjpeg gave up; its message is then in errors->message.
bool decodeProtected(jpeg_decompress_struct *cinfo, ErrorManager *errors, const uchar *data,
                     qint64 size, DecodeState *state) {
    if (setjmp(errors->jump))
        return false;
    jpeg_create_decompress(cinfo);
    jpeg_mem_src(cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(cinfo, TRUE);
    state->pixelSize =
        QSize(static_cast<int>(cinfo->image_width), static_cast<int>(cinfo->image_height));
    if (state->mode == DecodeMode::Header)
        return true;

    cinfo->out_color_space = JCS_EXT_BGRX;
    cinfo->scale_denom = 8;
    cinfo->scale_num = 8;
    if (state->mode == DecodeMode::Thumbnail) {
        cinfo->scale_num =
            static_cast<unsigned>(JpegDecoder::scaleNumerator(state->pixelSize, state->box));
        // The picture is averaged down afterwards: the cheaper paths lose nothing visible.
        cinfo->dct_method = JDCT_IFAST;
        cinfo->do_fancy_upsampling = FALSE;
    }
    jpeg_start_decompress(cinfo);
    const int width = static_cast<int>(cinfo->output_width);
    const int height = static_cast<int>(cinfo->output_height);
    const qsizetype stride = qsizetype(width) * 4;
    state->outputSize = QSize(width, height);
    state->pixels.resize(stride * height);
    auto *base = reinterpret_cast<JSAMPLE *>(state->pixels.data());
    while (cinfo->output_scanline < cinfo->output_height) {
        JSAMPROW rows[4];
        const int first = static_cast<int>(cinfo->output_scanline);
        const int count = std::min(4, height - first);
        for (int i = 0; i < count; ++i)
            rows[i] = base + (first + i) * stride;
        jpeg_read_scanlines(cinfo, rows, static_cast<JDIMENSION>(count));
    }
    // Not finishing: what follows the last scanline is of no use to us, and
    // jpeg_destroy_decompress ends the decode just as well.
    return true;
}

// Every output pixel is the mean of the source pixels its area covers; when the source is
// smaller than the box, each output pixel takes at least the one pixel under it.
QByteArray areaAverage(const QByteArray &source, QSize sourceSize, QSize box) {
    const int sw = sourceSize.width(), sh = sourceSize.height();
    const int bw = box.width(), bh = box.height();
    std::vector<int> left(bw), right(bw);
    for (int x = 0; x < bw; ++x) {
        left[x] = static_cast<int>(qint64(x) * sw / bw);
        right[x] = std::max(left[x] + 1, static_cast<int>(qint64(x + 1) * sw / bw));
    }
    QByteArray result(qsizetype(bw) * bh * 4, Qt::Uninitialized);
    auto *out = reinterpret_cast<uchar *>(result.data());
    const auto *in = reinterpret_cast<const uchar *>(source.constData());
    std::vector<quint32> sums(size_t(bw) * 3);
    for (int y = 0; y < bh; ++y) {
        const int top = static_cast<int>(qint64(y) * sh / bh);
        const int bottom = std::max(top + 1, static_cast<int>(qint64(y + 1) * sh / bh));
        std::fill(sums.begin(), sums.end(), 0);
        for (int sy = top; sy < bottom; ++sy) {
            const uchar *row = in + qsizetype(sy) * sw * 4;
            for (int x = 0; x < bw; ++x) {
                quint32 b = 0, g = 0, r = 0;
                for (int sx = left[x]; sx < right[x]; ++sx) {
                    b += row[sx * 4];
                    g += row[sx * 4 + 1];
                    r += row[sx * 4 + 2];
                }
                sums[x * 3] += b;
                sums[x * 3 + 1] += g;
                sums[x * 3 + 2] += r;
            }
        }
        for (int x = 0; x < bw; ++x) {
            const quint32 area = quint32(right[x] - left[x]) * quint32(bottom - top);
            uchar *pixel = out + (qsizetype(y) * bw + x) * 4;
            pixel[0] = static_cast<uchar>((sums[x * 3] + area / 2) / area);
            pixel[1] = static_cast<uchar>((sums[x * 3 + 1] + area / 2) / area);
            pixel[2] = static_cast<uchar>((sums[x * 3 + 2] + area / 2) / area);
            pixel[3] = 0xff;
        }
    }
    return result;
}

DecodedPhoto decode(const QString &path, DecodeMode mode, QSize box) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(
            QStringLiteral("Cannot open the photo %1: %2").arg(path, file.errorString()));
    // Mapping spares a copy of the whole file; reading is the fallback where mapping fails.
    qint64 size = file.size();
    const uchar *data = size > 0 ? file.map(0, size) : nullptr;
    QByteArray bytes;
    if (!data) {
        bytes = file.readAll();
        data = reinterpret_cast<const uchar *>(bytes.constData());
        size = bytes.size();
    }

    jpeg_decompress_struct cinfo{};
    ErrorManager errors{};
    cinfo.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = jumpOnError;
    errors.pub.output_message = dropMessage;
    // Destroys the decoder on every way out, a failed allocation included.
    const std::unique_ptr<jpeg_decompress_struct, void (*)(j_decompress_ptr)> release(
        &cinfo, jpeg_destroy_decompress);
    DecodeState state{mode, box, {}, {}, {}};
    if (!decodeProtected(&cinfo, &errors, data, size, &state))
        throw FileError(QStringLiteral("Cannot decode the photo %1: %2")
                            .arg(path, QString::fromLocal8Bit(errors.message)));

    DecodedPhoto photo;
    photo.pixelSize = state.pixelSize;
    if (mode == DecodeMode::Thumbnail) {
        photo.imageSize = box;
        photo.pixels = areaAverage(state.pixels, state.outputSize, box);
    } else if (mode == DecodeMode::Full) {
        photo.imageSize = state.outputSize;
        photo.pixels = std::move(state.pixels);
    }
    return photo;
}

} // namespace

QSize JpegDecoder::readSize(const QString &path) {
    return PhotoOrientation::upright(decode(path, DecodeMode::Header, {}).pixelSize,
                                     ExifOrientationReader::read(path));
}

int JpegDecoder::scaleNumerator(QSize imageSize, QSize box) {
    // libjpeg rounds a scaled dimension up.
    const auto scaled = [](int length, int numerator) {
        return (length * numerator + 7) / 8;
    };
    for (int numerator = 1; numerator < 8; ++numerator) {
        if (scaled(imageSize.width(), numerator) >= box.width() &&
            scaled(imageSize.height(), numerator) >= box.height())
            return numerator;
    }
    return 8;
}

DecodedPhoto JpegDecoder::decodeThumbnail(const QString &path, QSize box) {
    // Decoded into the box as the stored picture lies, so that it fills box once upright.
    const int orientation = ExifOrientationReader::read(path);
    return PhotoOrientation::upright(
        decode(path, DecodeMode::Thumbnail, PhotoOrientation::upright(box, orientation)),
        orientation);
}

DecodedPhoto JpegDecoder::decodeFull(const QString &path) {
    return PhotoOrientation::upright(decode(path, DecodeMode::Full, {}),
                                     ExifOrientationReader::read(path));
}

} // namespace pelorin
