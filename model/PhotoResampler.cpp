// SPDX-License-Identifier: GPL-3.0-or-later
#include "PhotoResampler.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace pelorin {

namespace {

constexpr int Shift = 14;
constexpr int One = 1 << Shift;

// For each output position along one axis: the first source position it covers and the
// weights of the source positions from there on, summing to One.
struct Taps {
    std::vector<int> first;
    std::vector<int> count;
    std::vector<int> weights; // stride per output position
    int stride = 0;
};

Taps taps(int in, int out) {
    Taps result;
    const double scale = double(in) / out;
    result.stride = int(std::ceil(scale)) + 1;
    result.first.resize(size_t(out));
    result.count.resize(size_t(out));
    result.weights.assign(size_t(out) * size_t(result.stride), 0);
    for (int o = 0; o < out; ++o) {
        const double a = o * scale, b = std::min(double(in), (o + 1) * scale);
        const int first = std::min(in - 1, int(std::floor(a)));
        result.first[size_t(o)] = first;
        int *w = &result.weights[size_t(o) * size_t(result.stride)];
        int sum = 0, largest = 0, k = 0;
        for (; k < result.stride && first + k < in; ++k) {
            const double overlap =
                std::min(b, double(first + k + 1)) - std::max(a, double(first + k));
            if (overlap <= 0)
                break;
            w[k] = int(std::lround(overlap / (b - a) * One));
            sum += w[k];
            if (w[k] > w[largest])
                largest = k;
        }
        result.count[size_t(o)] = k;
        w[largest] += One - sum; // rounding must neither brighten nor darken
    }
    return result;
}

} // namespace

QByteArray PhotoResampler::shrink(const QByteArray &source, QSize size, QSize to) {
    if (size == to)
        return source;
    const int sw = size.width(), sh = size.height(), tw = to.width(), th = to.height();
    const auto *in = reinterpret_cast<const uchar *>(source.constData());

    // Rows: each output row from the source rows it covers, full width.
    const Taps vertical = taps(sh, th);
    const size_t rowBytes = size_t(sw) * 4;
    std::vector<uchar> rows(rowBytes * size_t(th));
    std::vector<int> sums(rowBytes);
    for (int y = 0; y < th; ++y) {
        std::fill(sums.begin(), sums.end(), One / 2);
        const int *w = &vertical.weights[size_t(y) * size_t(vertical.stride)];
        const int first = vertical.first[size_t(y)];
        for (int k = 0; k < vertical.count[size_t(y)]; ++k) {
            const uchar *row = in + size_t(first + k) * rowBytes;
            const int weight = w[k];
            for (size_t i = 0; i < rowBytes; ++i)
                sums[i] += weight * row[i];
        }
        uchar *out = rows.data() + size_t(y) * rowBytes;
        for (size_t i = 0; i < rowBytes; ++i)
            out[i] = uchar(std::min(255, sums[i] >> Shift));
    }

    // Columns: each output pixel from the pixels of its row it covers.
    const Taps horizontal = taps(sw, tw);
    QByteArray result(qsizetype(tw) * th * 4, Qt::Uninitialized);
    auto *out = reinterpret_cast<uchar *>(result.data());
    for (int y = 0; y < th; ++y) {
        const uchar *row = rows.data() + size_t(y) * rowBytes;
        uchar *target = out + size_t(y) * size_t(tw) * 4;
        for (int x = 0; x < tw; ++x) {
            const int *w = &horizontal.weights[size_t(x) * size_t(horizontal.stride)];
            const uchar *pixel = row + size_t(horizontal.first[size_t(x)]) * 4;
            int b = One / 2, g = One / 2, r = One / 2;
            const int count = horizontal.count[size_t(x)];
            for (int k = 0; k < count; ++k, pixel += 4) {
                b += w[k] * pixel[0];
                g += w[k] * pixel[1];
                r += w[k] * pixel[2];
            }
            target[x * 4] = uchar(std::min(255, b >> Shift));
            target[x * 4 + 1] = uchar(std::min(255, g >> Shift));
            target[x * 4 + 2] = uchar(std::min(255, r >> Shift));
            target[x * 4 + 3] = 0xff;
        }
    }
    return result;
}

} // namespace pelorin
