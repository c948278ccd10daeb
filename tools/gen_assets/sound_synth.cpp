// The generator's sound building blocks and its WAV writer.
#include "sound_synth.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "file_bytes.h"

namespace {
constexpr double pi = 3.14159265358979;
}

// Rounds to the nearest sample, so 0.0297 s gives 654.885 and hence 655. A positive time under
// half a sample gives 0, which leaves callers with an empty buffer.
int samplesOf(double seconds) { return static_cast<int>(std::lround(seconds * soundRate)); }

void mixInto(Samples& target, const Samples& source, long offset, double gain, bool wrap) {
    const long size = static_cast<long>(target.size());
    for (size_t i = 0; i < source.size(); ++i) {
        long at = offset + static_cast<long>(i);
        // In C++ the remainder of a negative number is negative, hence the second step: with size
        // 10, position -3 gives -3, then 7. Wrapping needs a non-empty target, because size is the
        // divisor.
        if (wrap) at = ((at % size) + size) % size;
        // Without wrap, whatever falls before the start or past the end is dropped; the target
        // does not grow.
        if (at < 0 || at >= size) continue;
        target[static_cast<size_t>(at)] += source[i] * gain;
    }
}

Samples glideTone(const Glide& glide) {
    Samples out(static_cast<size_t>(samplesOf(glide.seconds)));
    double phase = 0;
    // Both frequencies must be positive for the logarithm. Equal ones give 0 and so a steady
    // pitch.
    const double ratio = std::log(glide.to / glide.from);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / soundRate;
        double progress = t / glide.seconds;
        double frequency = glide.from * std::exp(ratio * progress);
        double attack = glide.attack > 0 ? std::min(1.0, t / glide.attack) : 1.0;
        // The last tenth falls to zero on top of the decay, so the tone never stops on a step.
        double tail = std::min(1.0, (1.0 - progress) * 10.0);
        out[i] = glide.amplitude * attack * tail * std::exp(-t / glide.decay) * std::sin(phase);
        // Summing the phase step by step keeps the wave continuous while the frequency moves;
        // sin(2 * pi * frequency * t) would glide at the wrong rate. Stepping after the sample is
        // written makes the tone start at sin(0) = 0.
        phase += 2 * pi * frequency / soundRate;
    }
    return out;
}

Samples bubble(double frequency, double decay, double rise, double amplitude) {
    Glide glide;
    glide.from = frequency;
    glide.to = frequency * rise;
    // After five decay times the envelope is down to about 0.007, so little is lost by stopping
    // there.
    glide.seconds = decay * 5;
    glide.attack = 0.0015;
    glide.decay = decay;
    glide.amplitude = amplitude;
    return glideTone(glide);
}

Samples bell(double frequency, const std::vector<double>& ratios, double seconds, double decay, double amplitude) {
    Samples out(static_cast<size_t>(samplesOf(seconds)), 0.0);
    for (size_t p = 0; p < ratios.size(); ++p) {
        Glide partial;
        partial.from = partial.to = frequency * ratios[p];
        partial.seconds = seconds;
        partial.attack = 0.003;
        // With decay 0.3 and amplitude 0.5, the third partial (p = 2) decays in 0.3 / 2.6 = 0.115
        // s and starts at 0.167.
        partial.decay = decay / (1.0 + 0.8 * static_cast<double>(p));
        partial.amplitude = amplitude / (1.0 + static_cast<double>(p));
        mixInto(out, glideTone(partial), 0, 1.0, false);
    }
    return out;
}

Samples whiteNoise(int count, Random& random) {
    Samples out(static_cast<size_t>(count));
    // Takes count draws from the caller's generator, so a changed count also changes every later
    // draw from it.
    for (double& v : out) v = random.range(-1.0, 1.0);
    return out;
}

double Biquad::operator()(double x) {
    double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    // The older value must move first, or x2 would receive the new input.
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
}

namespace {
// The cookbook's sections share their poles; only the numerator differs.
Biquad section(double frequency, double q, double n0, double n1, double n2) {
    double w = 2 * pi * frequency / soundRate;
    double alpha = std::sin(w) / (2 * q);
    // Dividing all coefficients by a0 here lets Biquad work without one. q must not be zero.
    double a0 = 1 + alpha;
    Biquad f;
    f.b0 = n0 / a0;
    f.b1 = n1 / a0;
    f.b2 = n2 / a0;
    f.a1 = -2 * std::cos(w) / a0;
    f.a2 = (1 - alpha) / a0;
    return f;
}
}  // namespace

Biquad lowPass(double frequency, double q) {
    double c = std::cos(2 * pi * frequency / soundRate);
    // The numerator and the denominator both sum to 2 * (1 - c), so a constant input passes with
    // gain 1.
    return section(frequency, q, (1 - c) / 2, 1 - c, (1 - c) / 2);
}

Biquad highPass(double frequency, double q) {
    double c = std::cos(2 * pi * frequency / soundRate);
    // These three terms sum to zero, so a constant offset is removed.
    return section(frequency, q, (1 + c) / 2, -(1 + c), (1 + c) / 2);
}

Biquad bandPass(double frequency, double q) {
    // Must equal the alpha that section derives from the same arguments, since the unit gain at
    // the centre depends on it.
    double alpha = std::sin(2 * pi * frequency / soundRate) / (2 * q);
    return section(frequency, q, alpha, 0, -alpha);
}

Room::Room(double seconds, double wetShare, double dampingShare) : damping(dampingShare), wet(wetShare) {
    // Unequal delays, 655, 818, 906 and 964 samples, keep the combs' echoes from falling together.
    for (double delay : {0.0297, 0.0371, 0.0411, 0.0437}) {
        Line line;
        line.buffer.assign(static_cast<size_t>(samplesOf(delay)), 0.0);
        // Each pass round the comb loses what makes the whole tail fall by 60 dB in `seconds`.
        line.feedback = std::pow(10.0, -3.0 * delay / seconds);
        combs.push_back(line);
    }
    for (double delay : {0.005, 0.0017}) {
        Line line;
        line.buffer.assign(static_cast<size_t>(samplesOf(delay)), 0.0);
        line.feedback = 0.7;
        allPasses.push_back(line);
    }
}

double Room::operator()(double x) {
    double sum = 0;
    for (Line& comb : combs) {
        // Read before the slot is overwritten: it holds what was stored one full buffer length
        // ago.
        double out = comb.buffer[comb.at];
        // A one-pole low-pass inside the loop, so highs fade faster with each round. A damping of
        // 0 leaves them alone.
        comb.damped = out * (1 - damping) + comb.damped * damping;
        comb.buffer[comb.at] = x + comb.damped * comb.feedback;
        comb.at = (comb.at + 1) % comb.buffer.size();
        sum += out;
    }
    double y = sum / static_cast<double>(combs.size());
    for (Line& pass : allPasses) {
        double delayed = pass.buffer[pass.at];
        double in = y + delayed * pass.feedback;
        pass.buffer[pass.at] = in;
        pass.at = (pass.at + 1) % pass.buffer.size();
        // Together with the feedback above, this passes all frequencies at equal gain and only
        // smears the echoes in time.
        y = delayed - in * pass.feedback;
    }
    return x * (1 - wet) + y * wet;
}

void sweptBandPass(Samples& samples, double from, double to, double q) {
    Biquad filter;
    const double ratio = std::log(to / from);
    for (size_t i = 0; i < samples.size(); ++i) {
        Biquad moved = bandPass(from * std::exp(ratio * static_cast<double>(i) / samples.size()), q);
        // bandPass returns a filter with empty history, so the running history is carried over;
        // otherwise the ringing would be cut off at every sample.
        moved.x1 = filter.x1;
        moved.x2 = filter.x2;
        moved.y1 = filter.y1;
        moved.y2 = filter.y2;
        filter = moved;
        samples[i] = filter(samples[i]);
    }
}

void scaleToPeak(Samples& samples, double peak) {
    double highest = 0;
    for (double v : samples) highest = std::max(highest, std::abs(v));
    // A silent buffer stays as it is, which avoids dividing by zero.
    if (highest > 0)
        for (double& v : samples) v *= peak / highest;
}

void fadeOut(Samples& samples, double seconds) {
    // A sound shorter than the fade is faded over its whole length.
    const size_t length = std::min(samples.size(), static_cast<size_t>(samplesOf(seconds)));
    for (size_t i = 0; i < length; ++i)
        samples[samples.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(length);
}

void writeWav(const std::string& path, const std::vector<const Samples*>& channels) {
    const unsigned channelCount = static_cast<unsigned>(channels.size());
    // Needs at least one channel; the first sets the length the others must match.
    const size_t frames = channels.front()->size();
    for (const Samples* channel : channels)
        if (channel->size() != frames) throw std::runtime_error("channels of unequal length for " + path);
    const unsigned dataBytes = static_cast<unsigned>(frames * channelCount * 2);
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
    // The size field counts what follows it: 4 bytes of "WAVE", 24 of the format chunk, 8 of the
    // data header, then the samples.
    putLe32(out, 36 + dataBytes);
    for (char c : std::string("WAVEfmt ")) out.push_back(static_cast<uint8_t>(c));
    putLe32(out, 16);
    putLe16(out, 1);  // integer PCM
    putLe16(out, channelCount);
    putLe32(out, soundRate);
    putLe32(out, soundRate * channelCount * 2);
    putLe16(out, channelCount * 2);
    putLe16(out, 16);
    for (char c : std::string("data")) out.push_back(static_cast<uint8_t>(c));
    putLe32(out, dataBytes);
    for (size_t i = 0; i < frames; ++i)
        for (const Samples* channel : channels) {
            // Clamped before scaling, so a peak above 1 flattens instead of wrapping to the
            // opposite sign. 0.5 becomes 16384 and -1 becomes -32767.
            long value = std::lround(std::max(-1.0, std::min(1.0, (*channel)[i])) * 32767.0);
            // The mask keeps the low 16 bits of the two's complement value, so -1 is written as
            // 0xffff.
            putLe16(out, static_cast<unsigned>(value) & 0xffffu);
        }
    writeFile(out, path);
}
