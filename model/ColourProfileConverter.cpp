// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColourProfileConverter.h"

#include <array>
#include <cstdlib>
#include <lcms2.h>
#include <memory>
#include <type_traits>

namespace pelorin {

namespace {

struct ContextCloser {
    void operator()(cmsContext context) const { cmsDeleteContext(context); }
};
struct ProfileCloser {
    void operator()(void *profile) const { cmsCloseProfile(profile); }
};
struct TransformCloser {
    void operator()(void *transform) const { cmsDeleteTransform(transform); }
};

// True when the transform keeps every channel of a grid of colours within one step: the
// profile is sRGB, or as good as.
bool keepsColours(cmsHTRANSFORM transform) {
    constexpr std::array<int, 5> Levels{0, 64, 128, 192, 255};
    std::array<unsigned char, Levels.size() * Levels.size() * Levels.size() * 4> in{}, out{};
    size_t n = 0;
    for (const int b : Levels)
        for (const int g : Levels)
            for (const int r : Levels) {
                in[n++] = static_cast<unsigned char>(b);
                in[n++] = static_cast<unsigned char>(g);
                in[n++] = static_cast<unsigned char>(r);
                in[n++] = 0xff;
            }
    cmsDoTransform(transform, in.data(), out.data(), cmsUInt32Number(in.size() / 4));
    for (size_t i = 0; i < in.size(); ++i)
        if (i % 4 != 3 && std::abs(int(in[i]) - int(out[i])) > 1)
            return false;
    return true;
}

} // namespace

bool ColourProfileConverter::toSrgb(QByteArray &pixels, const QByteArray &profile) {
    if (profile.isEmpty() || pixels.size() < 4)
        return false;
    // A context of its own: photos are converted on several threads at once, and Little CMS
    // reports a damaged profile to a handler of the context, which prints nothing.
    const std::unique_ptr<std::remove_pointer_t<cmsContext>, ContextCloser> context(
        cmsCreateContext(nullptr, nullptr));
    if (!context)
        return false;
    const std::unique_ptr<void, ProfileCloser> source(cmsOpenProfileFromMemTHR(
        context.get(), profile.constData(), cmsUInt32Number(profile.size())));
    if (!source || cmsGetColorSpace(source.get()) != cmsSigRgbData)
        return false;
    const std::unique_ptr<void, ProfileCloser> srgb(cmsCreate_sRGBProfileTHR(context.get()));
    if (!srgb)
        return false;
    const std::unique_ptr<void, TransformCloser> transform(
        cmsCreateTransformTHR(context.get(), source.get(), TYPE_BGRA_8, srgb.get(), TYPE_BGRA_8,
                              INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_COPY_ALPHA));
    if (!transform || keepsColours(transform.get()))
        return false;
    QByteArray converted(pixels.size(), Qt::Uninitialized);
    cmsDoTransform(transform.get(), pixels.constData(), converted.data(),
                   cmsUInt32Number(pixels.size() / 4));
    pixels = std::move(converted);
    return true;
}

} // namespace pelorin
