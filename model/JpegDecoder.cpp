#include "JpegDecoder.h"

#include "ExifOrientationReader.h"
#include "FileError.h"
#include "PhotoOrientation.h"

#include <QFile>
#include <cerrno>
#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE and size_t declared first
#include <cstring>
#include <jpeglib.h>
#include <memory>
#include <new>
#include <unistd.h>
#include <vector>

#include <jerror.h> // after jpeglib.h, whose configuration it reads

namespace pelorin {

namespace {

enum class DecodeMode { Header, Thumbnail, Full };

// Why the jump-protected part gave up, beyond libjpeg's own message.
enum class Failure { Damaged, TooLarge, OutOfMemory, TooManyScans };

// libjpeg reports fatal errors through error_exit, which must not return; we jump back
// to the decoding function instead of letting it call exit().
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    Failure failure;
    bool damaged;   // a warning said the data is corrupt or cut short
    bool dataEnded; // the data ran out before the image did
    jpeg_progress_mgr progress;
};

ErrorManager *managerOf(j_common_ptr cinfo) {
    return reinterpret_cast<ErrorManager *>(cinfo->err);
}

[[noreturn]] void fail(j_common_ptr cinfo, Failure failure) {
    ErrorManager *manager = managerOf(cinfo);
    manager->failure = failure;
    std::longjmp(manager->jump, 1);
}

[[noreturn]] void jumpOnError(j_common_ptr cinfo) {
    cinfo->err->format_message(cinfo, managerOf(cinfo)->message);
    const int code = cinfo->err->msg_code;
    fail(cinfo, code == JERR_OUT_OF_MEMORY || code == JERR_NO_BACKING_STORE ? Failure::OutOfMemory
                                                                            : Failure::Damaged);
}

// Warnings let the decode go on and are not printed; those about the compressed data mark
// the photo as damaged.
void noteWarning(j_common_ptr cinfo, int level) {
    if (level >= 0)
        return; // trace messages
    ErrorManager *manager = managerOf(cinfo);
    switch (cinfo->err->msg_code) {
    case JWRN_JPEG_EOF:
        manager->dataEnded = true;
        manager->damaged = true;
        break;
    case JWRN_HIT_MARKER:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_BOGUS_PROGRESSION:
        manager->damaged = true;
        break;
    default:
        break;
    }
}

// Called by libjpeg during the decode; stops files whose scans never end.
void limitScans(j_common_ptr cinfo) {
    if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > JpegDecoder::MaxScans)
        fail(cinfo, Failure::TooManyScans);
}

// Pixels a decoder may still fill after its data has run out: it reads a few bytes ahead of
// what it decodes, and arithmetic coding packs thousands of plain blocks into such bytes.
constexpr qint64 FillAllowance = 1 << 20;

// True once the compressed data of the scan being read has run out, the file ended or a
// marker (other than a restart) came, while so much of the scan is left that all the
// decoder would still do is fill it in from nothing.
bool onlyFilling(j_decompress_ptr cinfo, const ErrorManager &errors) {
    if (cinfo->input_iMCU_row >= cinfo->total_iMCU_rows)
        return false;
    if (errors.dataEnded)
        return true;
    const int marker = cinfo->unread_marker;
    if (marker == 0 || (marker >= JPEG_RST0 && marker <= JPEG_RST0 + 7))
        return false;
    const qint64 rowsLeft =
        qint64(cinfo->total_iMCU_rows - cinfo->input_iMCU_row) * cinfo->max_v_samp_factor * DCTSIZE;
    return rowsLeft * cinfo->image_width > FillAllowance;
}

// What the jump-protected part writes. It lives in the caller's frame, so a longjmp
// leaves no half-built C++ object behind in the frame that called setjmp.
struct DecodeState {
    DecodeMode mode;
    QSize box;
    QSize pixelSize;
    QSize outputSize;
    QByteArray pixels;
};

// CMYK as libjpeg gives it, in place, to B, G, R, unused. Adobe's programs store the inks
// inverted (0 is full ink), others as they are.
void cmykToBgrx(uchar *row, int width, bool inverted) {
    for (int x = 0; x < width; ++x) {
        uchar *pixel = row + x * 4;
        int c = pixel[0], m = pixel[1], y = pixel[2], k = pixel[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        pixel[0] = static_cast<uchar>((y * k + 127) / 255);
        pixel[1] = static_cast<uchar>((m * k + 127) / 255);
        pixel[2] = static_cast<uchar>((c * k + 127) / 255);
        pixel[3] = 0xff;
    }
}

// Returns false when the decode gave up; errors says why.
bool decodeProtected(jpeg_decompress_struct *cinfo, ErrorManager *errors, FILE *file,
                     DecodeState *state) {
    if (setjmp(errors->jump))
        return false;
    jpeg_create_decompress(cinfo);
    cinfo->mem->max_memory_to_use = JpegDecoder::MaxDecoderMemory;
    errors->progress.progress_monitor = limitScans;
    cinfo->progress = &errors->progress;
    jpeg_stdio_src(cinfo, file);
    jpeg_read_header(cinfo, TRUE);
    state->pixelSize =
        QSize(static_cast<int>(cinfo->image_width), static_cast<int>(cinfo->image_height));
    if (qint64(cinfo->image_width) * cinfo->image_height > JpegDecoder::MaxPixels)
        fail(reinterpret_cast<j_common_ptr>(cinfo), Failure::TooLarge);
    if (state->mode == DecodeMode::Header)
        return true;

    const bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
    // libjpeg turns YCCK into CMYK but neither into RGB; that is done row by row below.
    cinfo->out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRX;
    cinfo->scale_denom = 8;
    cinfo->scale_num = 8;
    if (state->mode == DecodeMode::Thumbnail) {
        cinfo->scale_num =
            static_cast<unsigned>(JpegDecoder::scaleNumerator(state->pixelSize, state->box));
        // The picture is averaged down afterwards: the cheaper paths lose nothing visible.
        cinfo->dct_method = JDCT_IFAST;
        cinfo->do_fancy_upsampling = FALSE;
    }
    // A photo of several scans is read whole before its first row can be shown; read in
    // buffered mode, its reading can stop where the data ends.
    const bool multipleScans = jpeg_has_multiple_scans(cinfo);
    cinfo->buffered_image = multipleScans;
    jpeg_start_decompress(cinfo);
    const int width = static_cast<int>(cinfo->output_width);
    const int height = static_cast<int>(cinfo->output_height);
    const qsizetype stride = qsizetype(width) * 4;
    state->outputSize = QSize(width, height);
    state->pixels.resize(stride * height);
    auto *base = reinterpret_cast<JSAMPLE *>(state->pixels.data());
    // Grey from row on, where the data gave out.
    const auto fillGrey = [&](JDIMENSION row) {
        errors->damaged = true;
        const qsizetype done = qsizetype(row) * stride;
        std::memset(base + done, 0x80, size_t(state->pixels.size() - done));
        for (qsizetype i = done + 3; i < state->pixels.size(); i += 4)
            base[i] = 0xff;
    };
    if (multipleScans) {
        int shownScans = 0; // all of them, unless the data gives out
        for (;;) {
            const int status = jpeg_consume_input(cinfo);
            if (status == JPEG_REACHED_EOI || status == JPEG_SUSPENDED)
                break;
            limitScans(reinterpret_cast<j_common_ptr>(cinfo));
            if (onlyFilling(cinfo, *errors)) {
                // The scans read whole are shown; without any, nothing is there to show.
                // Showing the scan being read would make libjpeg read on to its end.
                shownScans = cinfo->input_scan_number - 1;
                if (shownScans == 0) {
                    fillGrey(0);
                    return true;
                }
                break;
            }
        }
        jpeg_start_output(cinfo, shownScans > 0 ? shownScans : cinfo->input_scan_number);
    }
    while (cinfo->output_scanline < cinfo->output_height) {
        // A photo of one scan is decoded as its data is read: once the data has run out,
        // the rest would be grey anyway, and a few hundred bytes claiming a huge image
        // stop here.
        if (!multipleScans && onlyFilling(cinfo, *errors)) {
            fillGrey(cinfo->output_scanline);
            break;
        }
        JSAMPROW rows[4];
        const int first = static_cast<int>(cinfo->output_scanline);
        const int count = std::min(4, height - first);
        for (int i = 0; i < count; ++i)
            rows[i] = base + (first + i) * stride;
        const int read =
            static_cast<int>(jpeg_read_scanlines(cinfo, rows, static_cast<JDIMENSION>(count)));
        if (cmyk) {
            for (int i = 0; i < read; ++i)
                cmykToBgrx(rows[i], width, cinfo->saw_Adobe_marker);
        }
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

QString megapixels(QSize size) {
    return QString::number(double(size.width()) * size.height() / 1e6, 'f', 0);
}

// The error of a decode that gave up, in the user's terms; libjpeg's reason follows.
FileError decodeError(const QString &path, const ErrorManager &errors, QSize claimedSize) {
    switch (errors.failure) {
    case Failure::TooLarge:
        return FileError(QStringLiteral("Фотография %1 не открыта: в её заголовке указан "
                                        "размер %2 × %3 точек (%4 Мпикс), больше допустимых "
                                        "%5 Мпикс; файл повреждён или составлен нарочно")
                             .arg(path)
                             .arg(claimedSize.width())
                             .arg(claimedSize.height())
                             .arg(megapixels(claimedSize))
                             .arg(JpegDecoder::MaxPixels / 1'000'000));
    case Failure::OutOfMemory:
        return FileError(QStringLiteral("Фотография %1 не открыта: для её чтения нужно больше "
                                        "%2 МБ памяти (%3)")
                             .arg(path)
                             .arg(JpegDecoder::MaxDecoderMemory / (1024 * 1024))
                             .arg(QString::fromLocal8Bit(errors.message)));
    case Failure::TooManyScans:
        return FileError(QStringLiteral("Фотография %1 не открыта: в ней больше %2 проходов "
                                        "развёртки; файл повреждён или составлен нарочно")
                             .arg(path)
                             .arg(JpegDecoder::MaxScans));
    case Failure::Damaged:
        break;
    }
    return FileError(QStringLiteral("Фотография %1 не открыта: это не JPEG или файл повреждён "
                                    "(%2)")
                         .arg(path, QString::fromLocal8Bit(errors.message)));
}

struct FileCloser {
    void operator()(FILE *file) const { std::fclose(file); }
};

DecodedPhoto decodeOrThrow(const QString &path, DecodeMode mode, QSize box) {
    QFile opened(path);
    // QFile refuses folders and words the reason; the decoder reads through a stream of
    // its own, so that a file cut short while it is read simply ends early.
    const int descriptor = opened.open(QIODevice::ReadOnly) ? ::dup(opened.handle()) : -1;
    const std::unique_ptr<FILE, FileCloser> file(descriptor >= 0 ? ::fdopen(descriptor, "rb")
                                                                 : nullptr);
    if (!file) {
        if (descriptor >= 0)
            ::close(descriptor);
        throw FileError(QStringLiteral("Фотография %1 не открыта: файл не удалось открыть (%2)")
                            .arg(path, opened.error() != QFileDevice::NoError
                                           ? opened.errorString()
                                           : QString::fromLocal8Bit(std::strerror(errno))));
    }
    opened.close();

    jpeg_decompress_struct cinfo{};
    ErrorManager errors{};
    cinfo.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = jumpOnError;
    errors.pub.emit_message = noteWarning;
    // Destroys the decoder on every way out, a failed allocation included.
    const std::unique_ptr<jpeg_decompress_struct, void (*)(j_decompress_ptr)> release(
        &cinfo, jpeg_destroy_decompress);
    DecodeState state{mode, box, {}, {}, {}};
    if (!decodeProtected(&cinfo, &errors, file.get(), &state))
        throw decodeError(path, errors, state.pixelSize);
    if (std::ferror(file.get()))
        throw FileError(QStringLiteral("Фотография %1 не открыта: файл не удалось прочитать (%2)")
                            .arg(path, QString::fromLocal8Bit(std::strerror(errno))));

    DecodedPhoto photo;
    photo.pixelSize = state.pixelSize;
    photo.damaged = errors.damaged;
    if (mode == DecodeMode::Thumbnail) {
        photo.imageSize = box;
        photo.pixels = areaAverage(state.pixels, state.outputSize, box);
    } else if (mode == DecodeMode::Full) {
        photo.imageSize = state.outputSize;
        photo.pixels = std::move(state.pixels);
    }
    return photo;
}

DecodedPhoto decode(const QString &path, DecodeMode mode, QSize box) {
    try {
        return decodeOrThrow(path, mode, box);
    } catch (const std::bad_alloc &) {
        throw FileError(
            QStringLiteral("Фотография %1 не открыта: для её чтения не хватило памяти").arg(path));
    }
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
