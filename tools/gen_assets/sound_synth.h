// Sample buffers and the few building blocks the generator's sounds are made of: tones, bubbles,
// noise, filters, a small room and the 16-bit WAV writer.
#pragma once

#include <string>
#include <vector>

#include "noise.h"

constexpr int soundRate = 48000;
using Samples = std::vector<double>;

int samplesOf(double seconds);

// Adds source times gain into target from sample offset on. For a loop (wrap) what runs past the
// end continues at the start, so a sound placed near the end still joins the loop seamlessly.
void mixInto(Samples& target, const Samples& source, long offset, double gain, bool wrap);

// A sine whose frequency glides exponentially from `from` to `to` over `seconds`, rising in
// `attack` seconds and decaying by 1/e every `decay` seconds; ends at exactly zero.
struct Glide {
    double from = 440, to = 440;
    double seconds = 0.2;
    double attack = 0.002;
    double decay = 0.05;
    double amplitude = 1;
};
Samples glideTone(const Glide& glide);

// A bubble ringing as it forms: a sine at `frequency` whose pitch rises by the factor `rise` as it
// dies away in about five `decay` times.
Samples bubble(double frequency, double decay, double rise, double amplitude);

// A struck bell or bar: a few partials at the given ratios of `frequency`, higher ones dying sooner.
Samples bell(double frequency, const std::vector<double>& ratios, double seconds, double decay, double amplitude);

Samples whiteNoise(int count, Random& random);

// One second-order section (the audio cookbook's filters), applied sample by sample.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double operator()(double x);
};
Biquad lowPass(double frequency, double q);
Biquad highPass(double frequency, double q);
Biquad bandPass(double frequency, double q);  // unit gain at the centre

// A small damped room: four combs and two all-passes, the combs losing highs as water does.
struct Room {
    struct Line {
        std::vector<double> buffer;
        size_t at = 0;
        double feedback = 0;
        double damped = 0;
    };
    std::vector<Line> combs, allPasses;
    double damping = 0.3;
    double wet = 0.3;
    Room(double seconds, double wetShare, double dampingShare);
    double operator()(double x);
};

// Runs a stateful per-sample processor over the samples. For a loop the processor first hears the
// whole loop once, so its state at the start is the one the loop's end leaves: no seam.
template <typename Processor>
void process(Samples& samples, Processor processor, bool looped) {
    if (looped)
        for (double v : samples) processor(v);
    for (double& v : samples) v = processor(v);
}

// A band-pass whose centre glides exponentially from `from` to `to` over the samples (a swish).
void sweptBandPass(Samples& samples, double from, double to, double q);

void scaleToPeak(Samples& samples, double peak);
// Lowers the last `seconds` to silence, so a one-shot sound never ends on a click.
void fadeOut(Samples& samples, double seconds);

// 16-bit PCM WAV at soundRate: one channel, or two interleaved.
void writeWav(const std::string& path, const std::vector<const Samples*>& channels);
