/*
 * Brings speech samples to a wanted loudness while holding their peaks under a ceiling, and
 * shortens the quiet before the first word. LevelledSpeech searches for the gain: each trial
 * amplifies the samples, limits them and measures the result with SoundLoudness. WithShortLead is
 * a separate step on the raw samples. Nothing is kept between calls.
 */
#include "services/speechlevel.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <numbers>

namespace {

constexpr double Window = 0.4; // seconds
constexpr double Hop = 0.01;
constexpr double Hold = 0.008;

struct Biquad {
    double b0, b1, b2, a1, a2;
    Biquad(double b0_, double b1_, double b2_, double a0, double a1_, double a2_)
        : b0(b0_ / a0), b1(b1_ / a0), b2(b2_ / a0), a1(a1_ / a0), a2(a2_ / a0) {}
    void Run(std::vector<double>& x) const {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (double& v : x) {
            // The input v has to be saved in x1 before y overwrites it, since the filter works in
            // place.
            const double y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1;
            x1 = v;
            y2 = y1;
            y1 = y;
            v = y;
        }
    }
};

// The samples through the K curve: a +4 dB high shelf at 1.68 kHz, then a high-pass at 38 Hz.
std::vector<double> KWeighted(const std::vector<float>& samples, int rate) {
    std::vector<double> x(samples.begin(), samples.end());
    double w0 = 2 * std::numbers::pi * 1681.974450955533 / rate;
    const double a = std::pow(10.0, 3.99984385397 / 40), alpha = std::sin(w0) / (2 * 0.7071752369554193);
    double c = std::cos(w0);
    const double r = 2 * std::sqrt(a) * alpha;
    Biquad(a * ((a + 1) + (a - 1) * c + r), -2 * a * ((a - 1) + (a + 1) * c), a * ((a + 1) + (a - 1) * c - r),
           (a + 1) - (a - 1) * c + r, 2 * ((a - 1) - (a + 1) * c), (a + 1) - (a - 1) * c - r)
        .Run(x);
    w0 = 2 * std::numbers::pi * 38.13547087613982 / rate;
    const double alpha2 = std::sin(w0) / (2 * 0.5003270373253953);
    c = std::cos(w0);
    Biquad((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha2, -2 * c, 1 - alpha2).Run(x);
    return x;
}

// The samples with their peaks held under the ceiling: the lowest gain any sample within the hold
// either side needs, averaged over the same span, so that it never rises above a sample's own need.
std::vector<float> Limited(const std::vector<float>& samples, double ceiling, int rate) {
    const size_t n = samples.size();
    const size_t half = std::max<size_t>(1, static_cast<size_t>(Hold * rate));
    std::vector<double> need(n), low(n);
    // A silent sample needs no reduction, and giving it 1 avoids dividing by zero.
    for (size_t i = 0; i < n; ++i) need[i] = samples[i] != 0 ? std::min(1.0, ceiling / std::abs(samples[i])) : 1.0;
    std::deque<size_t> window;
    // The deque holds indices whose needs rise from front to back, so the front is the lowest in
    // the span. The loop runs half past the end so that the last centres get their value too.
    for (size_t i = 0; i < n + half; ++i) {
        if (i < n) {
            while (!window.empty() && need[window.back()] >= need[i]) window.pop_back();
            window.push_back(i);
        }
        if (i < half) continue;
        const size_t centre = i - half;
        while (window.front() + half < centre) window.pop_front();
        low[centre] = need[window.front()];
    }
    std::vector<double> sums(n + 1, 0.0);
    for (size_t i = 0; i < n; ++i) sums[i + 1] = sums[i] + low[i];
    std::vector<float> out(n);
    for (size_t i = 0; i < n; ++i) {
        // Every low value in this span already covers sample i, so their average cannot exceed
        // need[i]. With a ceiling of 0.5, a peak of 1.0 needs 0.5 and comes out at 0.5. At the
        // ends the span shrinks and the divisor with it.
        const size_t a = i > half ? i - half : 0, b = std::min(n, i + half + 1);
        out[i] = static_cast<float>(samples[i] * (sums[b] - sums[a]) / double(b - a));
    }
    return out;
}

std::vector<float> Louder(const std::vector<float>& samples, double gainDb, double ceiling, int rate) {
    const double g = std::pow(10.0, gainDb / 20);
    std::vector<float> out(samples.size());
    std::transform(samples.begin(), samples.end(), out.begin(), [g](float v) { return static_cast<float>(v * g); });
    return Limited(out, ceiling, rate);
}

} // namespace

double SoundLoudness(const std::vector<float>& samples, int rate) {
    const std::vector<double> k = KWeighted(samples, rate);
    // Running sums give the energy of any window by one subtraction.
    std::vector<double> squares(k.size() + 1, 0.0);
    for (size_t i = 0; i < k.size(); ++i) squares[i + 1] = squares[i] + k[i] * k[i];
    const size_t n = k.size(), width = static_cast<size_t>(Window * rate);
    const size_t hop = std::max<size_t>(1, static_cast<size_t>(Hop * rate));
    double power = 0;
    if (n <= width) {
        power = squares[n] / double(std::max<size_t>(n, 1));
    } else {
        // The loudest window counts, so pauses between words do not lower the result.
        for (size_t i = 0; i + width <= n; i += hop) power = std::max(power, (squares[i + width] - squares[i]) / double(width));
    }
    // The floor keeps the logarithm finite: silence or no samples give -120.691.
    return -0.691 + 10 * std::log10(std::max(power, 1e-12));
}

std::vector<int16_t> WithShortLead(std::vector<int16_t> samples, int rate) {
    constexpr int Quiet = 328;
    const auto first = std::find_if(samples.begin(), samples.end(), [](int16_t v) { return std::abs(int(v)) > Quiet; });
    if (first == samples.end()) return samples;
    // Ten milliseconds stay before the first loud sample. At 16000 Hz that is 160 samples: a first
    // loud sample at 1000 removes 840, one at 100 removes none.
    const auto lead = std::max<std::ptrdiff_t>(0, rate / 100);
    const auto cut = std::max<std::ptrdiff_t>(0, (first - samples.begin()) - lead);
    samples.erase(samples.begin(), samples.begin() + cut);
    return samples;
}

std::vector<int16_t> LevelledSpeech(const std::vector<int16_t>& samples, int rate, double loudness, double ceiling) {
    std::vector<float> x(samples.size());
    std::transform(samples.begin(), samples.end(), x.begin(), [](int16_t v) { return v / 32768.0f; });
    std::vector<int16_t> out(samples.size(), 0);
    // No gain makes silence louder, so it goes back as zeros of the same length.
    if (rate <= 0 || std::none_of(samples.begin(), samples.end(), [](int16_t v) { return v != 0; })) return out;
    // The loudness rises with the gain, so the range of gains is halved until it is found.
    double low = -30.0, high = 30.0;
    // Limiting takes back part of a gain, so the right one cannot be computed directly. The first
    // trial is 0 dB, the next 15 or -15; fourteen halvings narrow 60 dB to about 0.004. A loudness
    // out of reach ends close to -30 or 30 dB.
    for (int step = 0; step < 14; ++step) {
        const double gain = (low + high) / 2;
        if (SoundLoudness(Louder(x, gain, ceiling, rate), rate) < loudness) low = gain;
        else high = gain;
    }
    const std::vector<float> levelled = Louder(x, (low + high) / 2, ceiling, rate);
    std::transform(levelled.begin(), levelled.end(), out.begin(), [](float v) {
        // Clamping comes before the cast, so the rounded value fits 16 bits.
        return static_cast<int16_t>(std::lround(std::clamp(v * 32767.0f, -32767.0f, 32767.0f)));
    });
    return out;
}
