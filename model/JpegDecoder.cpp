// SPDX-License-Identifier: GPL-3.0-or-later
#include "JpegDecoder.h"

#include "ExifBlock.h"
#include "FileError.h"
#include "PhotoOrientation.h"
#include "PlainFileReader.h"

#include <QRect>
#include <algorithm>
#include <bit>
#include <cerrno>
#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE and size_t declared first
#include <cstring>
#include <jpeglib.h>
#include <memory>
#include <new>
#include <optional>
#include <unistd.h>
#include <vector>

#include <jerror.h> // after jpeglib.h, whose configuration it reads

namespace pelorin {

namespace {

enum class DecodeMode { Header, Scaled, Covering, Full };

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

// What the jump-protected parts read and write. It lives in the caller's frame, so a
// longjmp leaves no half-built C++ object behind in the frames that called setjmp.
struct DecodeState {
    DecodeMode mode = DecodeMode::Header;
    // Scaled: what the output must cover both ways, as the picture is stored.
    QSize box;
    qint64 maxPixels = JpegDecoder::MaxPixels;
    long maxMemory = JpegDecoder::MaxDecoderMemory;
    // Keep the EXIF block's segment in exif.
    bool keepExif = false;
    // Keep the ICC profile in colourProfile.
    bool keepColourProfile = false;
    QSize pixelSize;
    QSize outputSize;
    QByteArray pixels;
    QByteArray exif;
    QByteArray colourProfile;
};

// Where the compressed data comes from: a file, or bytes held in memory.
struct Source {
    FILE *file = nullptr;
    const QByteArray *bytes = nullptr;
};

// One libjpeg decoder with its error handling, destroyed on every way out (a failed
// allocation included).
struct Decompressor {
    jpeg_decompress_struct cinfo{};
    ErrorManager errors{};

    Decompressor() {
        cinfo.err = jpeg_std_error(&errors.pub);
        errors.pub.error_exit = jumpOnError;
        errors.pub.emit_message = noteWarning;
    }
    ~Decompressor() { jpeg_destroy_decompress(&cinfo); }
    Decompressor(const Decompressor &) = delete;
    Decompressor &operator=(const Decompressor &) = delete;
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

// The ICC profile of the APP2 segments saved, pieced together by their numbers; nothing when
// a piece is missing, given twice or numbered beyond their count.
QByteArray colourProfileOf(j_decompress_ptr cinfo) {
    static constexpr char Name[] = "ICC_PROFILE"; // and its NUL
    constexpr unsigned Header = sizeof Name + 2;  // then the piece's number and the count
    std::vector<const jpeg_marker_struct *> pieces;
    for (jpeg_saved_marker_ptr marker = cinfo->marker_list; marker; marker = marker->next) {
        if (marker->marker != JPEG_APP0 + 2 || marker->data_length < Header ||
            std::memcmp(marker->data, Name, sizeof Name) != 0)
            continue;
        const unsigned number = marker->data[sizeof Name], count = marker->data[sizeof Name + 1];
        if (pieces.empty())
            pieces.assign(count, nullptr);
        if (count != pieces.size() || number == 0 || number > count || pieces[number - 1])
            return {};
        pieces[number - 1] = marker;
    }
    QByteArray profile;
    for (const jpeg_marker_struct *piece : pieces) {
        if (!piece)
            return {};
        profile.append(reinterpret_cast<const char *>(piece->data) + Header,
                       qsizetype(piece->data_length - Header));
    }
    return profile;
}

// Reads the header (and the EXIF block and ICC profile when asked). Returns false when the decoder
// gave up; its errors say why.
bool readHeaderProtected(Decompressor *decoder, Source source, DecodeState *state) {
    jpeg_decompress_struct *cinfo = &decoder->cinfo;
    if (setjmp(decoder->errors.jump))
        return false;
    jpeg_create_decompress(cinfo);
    cinfo->mem->max_memory_to_use = state->maxMemory;
    decoder->errors.progress.progress_monitor = limitScans;
    cinfo->progress = &decoder->errors.progress;
    if (source.file)
        jpeg_stdio_src(cinfo, source.file);
    else
        jpeg_mem_src(cinfo, reinterpret_cast<const unsigned char *>(source.bytes->constData()),
                     static_cast<unsigned long>(source.bytes->size()));
    if (state->keepExif)
        jpeg_save_markers(cinfo, JPEG_APP0 + 1, 0xffff);
    if (state->keepColourProfile)
        jpeg_save_markers(cinfo, JPEG_APP0 + 2, 0xffff);
    jpeg_read_header(cinfo, TRUE);
    state->pixelSize =
        QSize(static_cast<int>(cinfo->image_width), static_cast<int>(cinfo->image_height));
    if (qint64(cinfo->image_width) * cinfo->image_height > state->maxPixels)
        fail(reinterpret_cast<j_common_ptr>(cinfo), Failure::TooLarge);
    for (jpeg_saved_marker_ptr marker = cinfo->marker_list; marker; marker = marker->next) {
        if (marker->marker == JPEG_APP0 + 1 && marker->data_length >= 6 &&
            std::memcmp(marker->data, "Exif\0\0", 6) == 0) {
            state->exif = QByteArray(reinterpret_cast<const char *>(marker->data),
                                     qsizetype(marker->data_length));
            break;
        }
    }
    if (state->keepColourProfile)
        state->colourProfile = colourProfileOf(cinfo);
    return true;
}

// Decodes the picture after readHeaderProtected. Returns false when the decode gave up.
bool decodeProtected(Decompressor *decoder, DecodeState *state) {
    jpeg_decompress_struct *cinfo = &decoder->cinfo;
    ErrorManager *errors = &decoder->errors;
    if (setjmp(errors->jump))
        return false;
    const bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
    // libjpeg turns YCCK into CMYK but neither into RGB; that is done row by row below.
    cinfo->out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRX;
    cinfo->scale_denom = 8;
    cinfo->scale_num = 8;
    if (state->mode == DecodeMode::Scaled || state->mode == DecodeMode::Covering)
        cinfo->scale_num =
            static_cast<unsigned>(JpegDecoder::scaleNumerator(state->pixelSize, state->box));
    if (state->mode == DecodeMode::Scaled) {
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

// Rounded division of sums of up to 255 * divisor pixel values by a multiplication and a
// shift: a division for every channel of every pixel would cost more than the rest of the
// averaging. With m = ceil(2^k / divisor) and k = 8 + 2 * bits(divisor), sum * m / 2^k is
// exact for every such sum; up to 2^20 the product stays within 64 bits, beyond it the
// plain division is kept.
class RoundedDivider {
public:
    explicit RoundedDivider(quint32 divisor = 1)
        : m_divisor(divisor)
        , m_half(divisor / 2)
        , m_shift(8 + 2 * std::bit_width(divisor)) {
        if (divisor <= MaxMultiplied)
            m_multiplier = ((quint64(1) << m_shift) + divisor - 1) / divisor;
    }
    uchar operator()(quint32 sum) const {
        const quint64 rounded = quint64(sum) + m_half;
        return static_cast<uchar>(m_multiplier ? (rounded * m_multiplier) >> m_shift
                                               : rounded / m_divisor);
    }

private:
    static constexpr quint32 MaxMultiplied = 1u << 20;
    quint32 m_divisor;
    quint32 m_half;
    int m_shift;
    quint64 m_multiplier = 0; // 0: divide
};

// Every output pixel is the mean of the source pixels its area covers; when the source is
// smaller than the box, each output pixel takes at least the one pixel under it.
// source is the first pixel of an area of sourceSize in rows of stride bytes.
QByteArray areaAverage(const uchar *source, qsizetype stride, QSize sourceSize, QSize box) {
    const int sw = sourceSize.width(), sh = sourceSize.height();
    const int bw = box.width(), bh = box.height();
    std::vector<int> left(bw), right(bw);
    // The spans of the columns take at most three widths (1, and the quotient of the sizes
    // rounded down and up): each column's divider is one of as many, made once a row.
    std::vector<int> widths;
    std::vector<size_t> widthOf(bw);
    for (int x = 0; x < bw; ++x) {
        left[x] = static_cast<int>(qint64(x) * sw / bw);
        right[x] = std::max(left[x] + 1, static_cast<int>(qint64(x + 1) * sw / bw));
        const int width = right[x] - left[x];
        const auto known = std::find(widths.begin(), widths.end(), width);
        widthOf[x] = size_t(known - widths.begin());
        if (known == widths.end())
            widths.push_back(width);
    }
    QByteArray result(qsizetype(bw) * bh * 4, Qt::Uninitialized);
    auto *out = reinterpret_cast<uchar *>(result.data());
    std::vector<quint32> sums(size_t(bw) * 3);
    std::vector<RoundedDivider> dividers(widths.size());
    for (int y = 0; y < bh; ++y) {
        const int top = static_cast<int>(qint64(y) * sh / bh);
        const int bottom = std::max(top + 1, static_cast<int>(qint64(y + 1) * sh / bh));
        std::fill(sums.begin(), sums.end(), 0);
        for (int sy = top; sy < bottom; ++sy) {
            const uchar *row = source + qsizetype(sy) * stride;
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
        for (size_t i = 0; i < widths.size(); ++i)
            dividers[i] = RoundedDivider(quint32(widths[i]) * quint32(bottom - top));
        for (int x = 0; x < bw; ++x) {
            const RoundedDivider &divide = dividers[widthOf[x]];
            uchar *pixel = out + (qsizetype(y) * bw + x) * 4;
            pixel[0] = divide(sums[x * 3]);
            pixel[1] = divide(sums[x * 3 + 1]);
            pixel[2] = divide(sums[x * 3 + 2]);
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

// libjpeg asks for 4 KB at a time; the stream reads 64 KB a call, as the system calls cost
// more than the copying.
constexpr size_t ReadBufferSize = 64 * 1024;

// A photo's stream and the buffer it reads into; the stream is closed before the buffer goes.
struct PhotoFile {
    std::unique_ptr<char[]> buffer;
    std::unique_ptr<FILE, FileCloser> stream;
    FILE *get() const { return stream.get(); }
};

PhotoFile openPhoto(const QString &path) {
    // A pipe, a device or a folder in the photo's place is refused at once, never waited
    // on; the decoder reads through a stream of its own, so that a file cut short while it
    // is read simply ends early.
    const PlainFileReader opened(path, QStringLiteral("Фотография %1 не открыта: %2"));
    const int descriptor = ::dup(opened.descriptor());
    PhotoFile file{
        std::make_unique_for_overwrite<char[]>(ReadBufferSize),
        std::unique_ptr<FILE, FileCloser>(descriptor >= 0 ? ::fdopen(descriptor, "rb") : nullptr)};
    if (!file.stream) {
        const int error = errno;
        if (descriptor >= 0)
            ::close(descriptor);
        throw FileError(QStringLiteral("Фотография %1 не открыта: %2")
                            .arg(path, FileError::systemReason(error)));
    }
    std::setvbuf(file.get(), file.buffer.get(), _IOFBF, ReadBufferSize);
    return file;
}

void throwIfUnread(const QString &path, FILE *file) {
    if (std::ferror(file))
        throw FileError(QStringLiteral("Фотография %1 не открыта: файл не удалось прочитать (%2)")
                            .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
}

QByteArray averageAll(const DecodeState &state, QSize box) {
    return areaAverage(reinterpret_cast<const uchar *>(state.pixels.constData()),
                       qsizetype(state.outputSize.width()) * 4, state.outputSize, box);
}

// The photo as stored, with the orientation its EXIF block gives.
struct StoredPhoto {
    DecodedPhoto photo;
    int orientation = ExifBlock::Upright;
    QByteArray colourProfile;
};

// uprightBox: for Covering, what the upright picture must cover both ways.
StoredPhoto decodeOrThrow(const QString &path, DecodeMode mode, QSize uprightBox = {}) {
    const PhotoFile file = openPhoto(path);
    Decompressor decoder;
    DecodeState state;
    state.mode = mode;
    state.keepExif = true;
    state.keepColourProfile = mode == DecodeMode::Covering;
    const bool headerRead = readHeaderProtected(&decoder, Source{file.get(), nullptr}, &state);
    const int orientation = ExifBlock(state.exif).orientation();
    // Turning a size back is the same swap as turning it upright.
    state.box = PhotoOrientation::upright(uprightBox, orientation);
    if (!headerRead || (mode != DecodeMode::Header && !decodeProtected(&decoder, &state)))
        throw decodeError(path, decoder.errors, state.pixelSize);
    throwIfUnread(path, file.get());
    StoredPhoto stored;
    stored.photo.pixelSize = state.pixelSize;
    stored.photo.damaged = decoder.errors.damaged;
    stored.photo.imageSize = state.outputSize;
    stored.photo.pixels = std::move(state.pixels);
    stored.orientation = orientation;
    stored.colourProfile = std::move(state.colourProfile);
    return stored;
}

// Bars darker than this in every channel are letterboxing; JPEG keeps black only roughly.
constexpr int BarLevel = 48;
// Next to the picture, the bars take colour from it: JPEG blurs across block edges.
constexpr int BarMargin = 2;

// Where a thumbnail of size shows a photo of photoSize: all of it when their proportions
// agree to a pixel or two, the middle when dark bars letterbox the photo there; nothing
// when the thumbnail has other proportions (as an editor that crops a photo can leave it).
std::optional<QRect> pictureArea(const DecodeState &thumbnail, QSize photoSize) {
    const QSize size = thumbnail.outputSize;
    const QSize fitted = photoSize.scaled(size, Qt::KeepAspectRatio);
    if (size.width() - fitted.width() <= 2 && size.height() - fitted.height() <= 2)
        return QRect(QPoint(), size);
    const QRect area(
        QPoint((size.width() - fitted.width()) / 2, (size.height() - fitted.height()) / 2), fitted);
    const QRect blurred = area.adjusted(-BarMargin, -BarMargin, BarMargin, BarMargin);
    const auto *pixels = reinterpret_cast<const uchar *>(thumbnail.pixels.constData());
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            if (blurred.contains(x, y))
                continue;
            const uchar *pixel = pixels + (qsizetype(y) * size.width() + x) * 4;
            if (pixel[0] > BarLevel || pixel[1] > BarLevel || pixel[2] > BarLevel)
                return std::nullopt;
        }
    }
    return area;
}

// The embedded thumbnail at box (both as the photo is stored), when it is fit to stand for
// the photo; a thumbnail that is damaged, oversized or not a JPEG gives nothing.
std::optional<DecodedPhoto> embeddedPicture(const QByteArray &bytes, QSize photoSize, QSize box) {
    if (bytes.isEmpty())
        return std::nullopt;
    Decompressor decoder;
    DecodeState state;
    state.mode = DecodeMode::Scaled;
    state.box = box;
    state.maxPixels = JpegDecoder::MaxEmbeddedPixels;
    state.maxMemory = 64L * 1024 * 1024;
    if (!readHeaderProtected(&decoder, Source{nullptr, &bytes}, &state) ||
        // A thumbnail larger than its photo is a picture of something else.
        state.pixelSize.width() > photoSize.width() ||
        state.pixelSize.height() > photoSize.height() || !decodeProtected(&decoder, &state) ||
        decoder.errors.damaged)
        return std::nullopt;
    const std::optional<QRect> area = pictureArea(state, photoSize);
    // Enlarged more than twice, a thumbnail would show blurred.
    if (!area || area->width() * 2 < box.width() || area->height() * 2 < box.height())
        return std::nullopt;
    const qsizetype stride = qsizetype(state.outputSize.width()) * 4;
    DecodedPhoto picture;
    picture.pixelSize = photoSize;
    picture.imageSize = box;
    picture.pixels = areaAverage(reinterpret_cast<const uchar *>(state.pixels.constData()) +
                                     area->top() * stride + area->left() * 4,
                                 stride, area->size(), box);
    return picture;
}

PhotoThumbnail scanOrThrow(const QString &path, QSize box, QSize proportionalBound) {
    const PhotoFile file = openPhoto(path);
    Decompressor decoder;
    DecodeState state;
    state.mode = DecodeMode::Scaled;
    state.keepExif = true;
    if (!readHeaderProtected(&decoder, Source{file.get(), nullptr}, &state))
        throw decodeError(path, decoder.errors, state.pixelSize);
    const ExifBlock exif(state.exif);
    const int orientation = exif.orientation();
    // Made at the box as the stored picture lies, so that it fills box once upright.
    const QSize storedBox = PhotoOrientation::upright(box, orientation);
    PhotoThumbnail result;
    if (std::optional<DecodedPhoto> embedded =
            embeddedPicture(exif.thumbnail(), state.pixelSize, storedBox)) {
        result.picture = PhotoOrientation::upright(std::move(*embedded), orientation);
        result.embedded = true;
        return result;
    }
    state.box = storedBox;
    if (!decodeProtected(&decoder, &state))
        throw decodeError(path, decoder.errors, state.pixelSize);
    throwIfUnread(path, file.get());
    DecodedPhoto picture;
    picture.pixelSize = state.pixelSize;
    picture.imageSize = storedBox;
    picture.damaged = decoder.errors.damaged;
    picture.pixels = averageAll(state, storedBox);
    if (!proportionalBound.isEmpty()) {
        const QSize bound = PhotoOrientation::upright(proportionalBound, orientation);
        const QSize output = state.outputSize;
        const QSize kept =
            output.width() <= bound.width() && output.height() <= bound.height()
                ? output
                : state.pixelSize.scaled(bound, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
        DecodedPhoto proportional;
        proportional.pixelSize = state.pixelSize;
        proportional.imageSize = kept;
        proportional.damaged = picture.damaged;
        // The decode itself when it fits: averaging to its own size would only copy it.
        proportional.pixels = kept == output ? std::move(state.pixels) : averageAll(state, kept);
        result.proportional = PhotoOrientation::upright(std::move(proportional), orientation);
    }
    result.picture = PhotoOrientation::upright(std::move(picture), orientation);
    return result;
}

// The decoders' failures to allocate, in the user's terms.
template <typename Decode> auto refusingBadAlloc(const QString &path, Decode decode) {
    try {
        return decode();
    } catch (const std::bad_alloc &) {
        throw FileError(
            QStringLiteral("Фотография %1 не открыта: для её чтения не хватило памяти").arg(path));
    }
}

} // namespace

QSize JpegDecoder::readSize(const QString &path) {
    const StoredPhoto stored =
        refusingBadAlloc(path, [&] { return decodeOrThrow(path, DecodeMode::Header); });
    return PhotoOrientation::upright(stored.photo.pixelSize, stored.orientation);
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

PhotoThumbnail JpegDecoder::scanThumbnail(const QString &path, QSize box, QSize proportionalBound) {
    return refusingBadAlloc(path, [&] { return scanOrThrow(path, box, proportionalBound); });
}

DecodedPhoto JpegDecoder::decodeThumbnail(const QString &path, QSize box) {
    return scanThumbnail(path, box).picture;
}

DecodedPhoto JpegDecoder::decodeCovering(const QString &path, QSize box) {
    StoredPhoto stored =
        refusingBadAlloc(path, [&] { return decodeOrThrow(path, DecodeMode::Covering, box); });
    DecodedPhoto photo = PhotoOrientation::upright(std::move(stored.photo), stored.orientation);
    photo.colourProfile = std::move(stored.colourProfile);
    return photo;
}

DecodedPhoto JpegDecoder::decodeFull(const QString &path) {
    StoredPhoto stored =
        refusingBadAlloc(path, [&] { return decodeOrThrow(path, DecodeMode::Full); });
    return PhotoOrientation::upright(std::move(stored.photo), stored.orientation);
}

} // namespace pelorin
