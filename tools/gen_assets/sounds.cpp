// The game's sounds: the sea's ambience and the loops placed in the world, and the one-shot sounds
// that answer the player. Each comes from its own fixed seed, so every run writes the same bytes.
#include <algorithm>
#include <cmath>

#include "generator.h"
#include "image_writer.h"
#include "sound_synth.h"

namespace {

constexpr double pi = 3.14159265358979;

// Finishes a one-channel sound: a touch of the water's room, its level, and for a one-shot sound no
// click at its end (a loop's room is itself looped, so its end runs into its start).
void writeMono(const std::string& path, Samples& out, double roomSeconds, double wet, double peak, bool looped) {
    process(out, Room(roomSeconds, wet, 0.4), looped);
    if (!looped) fadeOut(out, 0.06);
    scaleToPeak(out, peak);
    writeWav(path, {&out});
}

// A slow swell that fits a whole number of times into a loop, between 0 and 1.
double swell(double t, double loopSeconds, int cycles, double phase) {
    return 0.5 + 0.5 * std::sin(2 * pi * cycles * t / loopSeconds + phase);
}

// Uniform on a logarithmic scale: pitches spread as the ear hears them.
double logRange(Random& random, double low, double high) { return low * std::exp(random.uniform() * std::log(high / low)); }

long offsetOf(double seconds) { return samplesOf(seconds); }

// Noise twice low-passed, looped and at full scale: a deep, even rumble, or below a few hertz a
// slow wandering.
Samples loopedRumble(int count, Random& random, double cutoff) {
    Samples out = whiteNoise(count, random);
    process(out, lowPass(cutoff, 0.7), true);
    process(out, lowPass(cutoff * 1.4, 0.7), true);
    scaleToPeak(out, 1.0);
    return out;
}

// Noise shaped into a band that varies without a seam: the shape is itself looped noise, smoothed.
Samples loopedBand(int count, Random& random, double centre, double q, double wobbleHz) {
    Samples band = whiteNoise(count, random);
    process(band, bandPass(centre, q), true);
    const Samples wobble = loopedRumble(count, random, wobbleHz);
    for (size_t i = 0; i < band.size(); ++i) band[i] *= 0.55 + 0.45 * wobble[i];
    return band;
}

// Scales several channels by one factor so the loudest sample of any of them reaches peak.
void scaleTogether(std::vector<Samples*> channels, double peak) {
    double highest = 0;
    for (const Samples* channel : channels)
        for (double v : *channel) highest = std::max(highest, std::abs(v));
    for (Samples* channel : channels)
        for (double& v : *channel) v *= peak / highest;
}

// A short tick of filtered noise, the grain of a crackle or a knock.
Samples tick(Random& random, double seconds, Biquad colour) {
    Samples grain = whiteNoise(std::max(1, samplesOf(seconds)), random);
    for (size_t i = 0; i < grain.size(); ++i) grain[i] *= 1.0 - static_cast<double>(i) / grain.size();
    process(grain, colour, false);
    return grain;
}

// The open sea: a deep moving rumble, a current swelling in the low middle and distant bubbles. The
// sea swells as a whole, equally loud in both ears, but each ear hears water of its own, so it
// surrounds the player. Eight seconds, looped.
void writeAmbience(const std::string& dir) {
    const double seconds = 8.0;
    const int count = samplesOf(seconds);
    Random random(301);
    const Samples deep = loopedRumble(count, random, 110);

    Samples channels[2];
    for (int side = 0; side < 2; ++side) {
        const Samples own = loopedRumble(count, random, 140);
        Samples current = loopedBand(count, random, 380, 0.9, 1.5);
        scaleToPeak(current, 1.0);
        Samples& out = channels[side];
        out.assign(static_cast<size_t>(count), 0.0);
        for (int i = 0; i < count; ++i) {
            double t = static_cast<double>(i) / soundRate;
            out[i] = deep[i] * (0.55 + 0.25 * swell(t, seconds, 1, 0.7)) +
                     own[i] * 0.45 * (0.6 + 0.4 * swell(t, seconds, 3, 1.9)) +
                     current[i] * 0.3 * (0.35 + 0.65 * swell(t, seconds, 2, 0.4));
        }
    }

    // Bubbles far off, single and in short trains from vents, muffled by the water between.
    Samples far[2] = {Samples(static_cast<size_t>(count), 0.0), Samples(static_cast<size_t>(count), 0.0)};
    auto farBubble = [&](double at, double pan) {
        Samples one = bubble(logRange(random, 280, 820), random.range(0.02, 0.045), random.range(1.5, 2.3),
                             random.range(0.15, 0.4));
        mixInto(far[0], one, offsetOf(at), std::cos(pan * pi / 2), true);
        mixInto(far[1], one, offsetOf(at), std::sin(pan * pi / 2), true);
    };
    for (int i = 0; i < 14; ++i) farBubble(random.range(0, seconds), random.uniform());
    for (int train = 0; train < 3; ++train) {
        double at = random.range(0, seconds), pan = random.range(0.1, 0.9);
        int length = 3 + static_cast<int>(random.uniform() * 4);
        for (int i = 0; i < length; ++i) farBubble(at + i * random.range(0.07, 0.16), pan);
    }
    for (Samples& side : far) process(side, lowPass(1400, 0.7), true);

    for (int side = 0; side < 2; ++side) {
        mixInto(channels[side], far[side], 0, 0.9, false);
        process(channels[side], Room(1.4, 0.35, 0.4), true);
    }
    scaleTogether({&channels[0], &channels[1]}, 0.55);
    writeWav(dir + "/sounds/ambience.wav", {&channels[0], &channels[1]});
}

// The glow fountain: water bubbling hard out of the vent, a gurgle under a dense burble and the
// hiss of the jet. Four seconds, looped.
void writeFountain(const std::string& dir) {
    const double seconds = 4.0;
    const int count = samplesOf(seconds);
    Random random(302);
    Samples out = loopedBand(count, random, 230, 1.6, 5.0);
    scaleToPeak(out, 0.35);
    Samples jet = loopedBand(count, random, 950, 0.7, 3.0);
    scaleToPeak(jet, 0.12);
    mixInto(out, jet, 0, 1.0, false);
    // Bubbles come in surges, as the vent does.
    int placed = 0;
    while (placed < 240) {
        double at = random.range(0, seconds);
        if (random.uniform() > 0.35 + 0.65 * swell(at, seconds, 6, 0.0) * swell(at, seconds, 5, 1.3)) continue;
        double frequency = logRange(random, 260, 1150);
        double loudness = 0.15 + 0.85 * std::pow(random.uniform(), 2.0);
        mixInto(out, bubble(frequency, 11.0 / frequency, random.range(1.3, 1.9), loudness), offsetOf(at), 0.5, true);
        ++placed;
    }
    process(out, lowPass(3200, 0.7), true);
    writeMono(dir + "/sounds/fountain.wav", out, 0.8, 0.2, 0.85, true);
}

// The sparks' volcano: hot rock fizzing in the water, crackling in bursts, over a low rumble.
// Four seconds, looped.
void writeSparks(const std::string& dir) {
    const double seconds = 4.0;
    const int count = samplesOf(seconds);
    Random random(303);
    Samples out = loopedBand(count, random, 3600, 1.2, 2.5);
    scaleToPeak(out, 0.16);
    mixInto(out, loopedRumble(count, random, 70), 0, 0.35, false);
    // Crackles in clusters: many faint, a few sharp.
    for (int cluster = 0; cluster < 44; ++cluster) {
        double at = random.range(0, seconds);
        int grains = 1 + static_cast<int>(random.uniform() * 6);
        for (int i = 0; i < grains; ++i) {
            double loudness = 0.08 + 0.92 * std::pow(random.uniform(), 3.0);
            Samples grain = tick(random, random.range(0.0006, 0.003), highPass(random.range(1200, 2600), 0.8));
            mixInto(out, grain, offsetOf(at + random.range(0, 0.05)), loudness, true);
        }
    }
    // Pops of steam: short rings lower down.
    for (int i = 0; i < 20; ++i) {
        Glide pop;
        pop.from = logRange(random, 450, 1400);
        pop.to = pop.from * random.range(1.1, 1.5);
        pop.decay = random.range(0.004, 0.01);
        pop.seconds = pop.decay * 5;
        pop.attack = 0.0003;
        pop.amplitude = random.range(0.2, 0.6);
        mixInto(out, glideTone(pop), offsetOf(random.range(0, seconds)), 1.0, true);
    }
    writeMono(dir + "/sounds/sparks.wav", out, 0.6, 0.15, 0.85, true);
}

// Air bubbles rising from the player's fish: a few soft bloops now and then. Three seconds, looped.
void writeFishBubbles(const std::string& dir) {
    const double seconds = 3.0;
    const int count = samplesOf(seconds);
    Random random(304);
    Samples out(static_cast<size_t>(count), 0.0);
    const int bubbles = 7;
    for (int i = 0; i < bubbles; ++i) {
        double at = (i + random.range(0.1, 0.9)) * seconds / bubbles;
        mixInto(out, bubble(logRange(random, 430, 950), random.range(0.035, 0.06), random.range(1.8, 2.5), random.range(0.5, 1.0)),
                offsetOf(at), 1.0, true);
    }
    process(out, lowPass(2400, 0.7), true);
    writeMono(dir + "/sounds/fish_bubbles.wav", out, 0.9, 0.3, 0.5, true);
}


// Taking the bubble: a rising bloop with a little sparkle, the bubble caught.
void writeTake(const std::string& dir) {
    Random random(305);
    Samples out(static_cast<size_t>(samplesOf(0.5)), 0.0);
    mixInto(out, bubble(290, 0.05, 2.7, 1.0), 0, 1.0, false);
    mixInto(out, bubble(580, 0.03, 2.7, 0.3), 0, 1.0, false);
    mixInto(out, tick(random, 0.002, bandPass(1800, 1.0)), 0, 0.3, false);
    mixInto(out, bubble(1400, 0.015, 1.5, 0.25), offsetOf(0.06), 1.0, false);
    mixInto(out, bubble(1900, 0.012, 1.5, 0.2), offsetOf(0.11), 1.0, false);
    writeMono(dir + "/sounds/take.wav", out, 0.6, 0.25, 0.9, false);
}

// Dropping the bubble on the pyramid: a falling plunk on a soft thump, a knock of bubble on bubble.
void writeDrop(const std::string& dir) {
    Random random(306);
    Samples out(static_cast<size_t>(samplesOf(0.55)), 0.0);
    Glide plunk;
    plunk.from = 650;
    plunk.to = 260;
    plunk.seconds = 0.25;
    plunk.decay = 0.06;
    mixInto(out, glideTone(plunk), 0, 1.0, false);
    Glide thump;
    thump.from = 110;
    thump.to = 70;
    thump.seconds = 0.2;
    thump.decay = 0.05;
    thump.amplitude = 0.8;
    mixInto(out, glideTone(thump), 0, 1.0, false);
    mixInto(out, tick(random, 0.008, bandPass(1500, 2.0)), 0, 0.6, false);
    mixInto(out, bubble(800, 0.02, 1.6, 0.2), offsetOf(0.12), 1.0, false);
    mixInto(out, bubble(1100, 0.016, 1.6, 0.15), offsetOf(0.18), 1.0, false);
    writeMono(dir + "/sounds/drop.wav", out, 0.8, 0.3, 0.9, false);
}

// A group vanishing: its bubbles popping, rising in pitch, and a glassy chime that climbs a scale,
// longer and richer the more bubbles go. A large group fizzes away after its chime.
void writeVanish(const std::string& dir, const std::string& name, int pops, double popSpan, int notes,
                 bool fizz, double seconds, uint64_t seed) {
    Random random(seed);
    Samples out(static_cast<size_t>(samplesOf(seconds)), 0.0);
    for (int i = 0; i < pops; ++i) {
        double progress = pops > 1 ? static_cast<double>(i) / (pops - 1) : 0.0;
        double at = popSpan * progress + random.range(0, 0.02);
        double frequency = 600 * std::pow(1600.0 / 600.0, progress) * random.range(0.9, 1.1);
        mixInto(out, bubble(frequency, 0.012, 2.2, random.range(0.6, 1.0)), offsetOf(at), 1.0, false);
        mixInto(out, tick(random, 0.0015, highPass(2000, 0.7)), offsetOf(at), 0.35, false);
    }
    // A pentatonic run: every note agrees with every other.
    const double scale[] = {523.25, 587.33, 659.26, 783.99, 880.0, 1046.5, 1174.66, 1318.51};
    for (int n = 0; n < notes; ++n)
        mixInto(out, bell(scale[n], {1.0, 2.0, 3.01, 4.1}, 0.7, 0.3, 0.5), offsetOf(0.05 + 0.06 * n), 1.0, false);
    if (fizz)
        for (int i = 0; i < 30; ++i)
            mixInto(out, bubble(logRange(random, 1500, 3000), 0.008, 1.6, random.range(0.08, 0.2)),
                    offsetOf(random.range(0.4, 1.3)), 1.0, false);
    writeMono(dir + "/sounds/" + name, out, 1.2, 0.35, 0.9, false);
}

// A drop that cannot be made: two dull, falling bonks.
void writeRefused(const std::string& dir) {
    Samples out(static_cast<size_t>(samplesOf(0.45)), 0.0);
    const double pitches[2][2] = {{200, 185}, {150, 138}};
    for (int note = 0; note < 2; ++note)
        for (int harmonic : {1, 3, 5}) {
            Glide bonk;
            bonk.from = pitches[note][0] * harmonic;
            bonk.to = pitches[note][1] * harmonic;
            bonk.seconds = 0.14;
            bonk.decay = 0.06;
            bonk.attack = 0.004;
            bonk.amplitude = 1.0 / (harmonic * harmonic * 0.5 + 0.5);
            mixInto(out, glideTone(bonk), offsetOf(0.16 * note), 1.0, false);
        }
    process(out, lowPass(1200, 0.7), false);
    writeMono(dir + "/sounds/refused.wav", out, 0.5, 0.2, 0.8, false);
}

// The trapdoor swinging open: its hinge creaking, a heavy clunk as it comes to rest, and the air
// caught under it rushing up.
void writeTrapdoor(const std::string& dir) {
    Random random(309);
    const double creakSeconds = 1.2;
    Samples out(static_cast<size_t>(samplesOf(2.4)), 0.0);
    // Stick and slip: the hinge lets go in jerks, each jerk ringing the door's few resonances.
    Samples jerks(out.size(), 0.0);
    double t = 0;
    while (t < creakSeconds) {
        double rate = 75 + 30 * std::sin(2 * pi * 0.9 * t) + 40 * t;
        double strength = smoothstep(0, 0.15, t) * (1.0 - smoothstep(creakSeconds - 0.25, creakSeconds, t));
        jerks[static_cast<size_t>(samplesOf(t))] += strength * random.range(0.6, 1.0);
        t += random.range(0.85, 1.15) / rate;
    }
    Samples creak(out.size(), 0.0);
    const double resonances[][2] = {{420, 14}, {730, 12}, {1240, 9}, {2050, 7}};
    for (const auto& resonance : resonances) {
        Samples rung = jerks;
        process(rung, lowPass(2600, 0.7), false);
        process(rung, bandPass(resonance[0], resonance[1]), false);
        mixInto(creak, rung, 0, 1.0, false);
    }
    scaleToPeak(creak, 0.6);
    mixInto(out, creak, 0, 1.0, false);
    Glide clunk;
    clunk.from = 95;
    clunk.to = 55;
    clunk.seconds = 0.6;
    clunk.decay = 0.12;
    mixInto(out, glideTone(clunk), offsetOf(creakSeconds), 1.0, false);
    mixInto(out, tick(random, 0.03, bandPass(420, 1.0)), offsetOf(creakSeconds), 0.9, false);
    for (int i = 0; i < 24; ++i)
        mixInto(out, bubble(logRange(random, 300, 900), random.range(0.015, 0.035), random.range(1.4, 2.0), random.range(0.2, 0.5)),
                offsetOf(creakSeconds + 0.03 + random.range(0, 0.8) * random.uniform()), 1.0, false);
    writeMono(dir + "/sounds/trapdoor.wav", out, 1.5, 0.35, 0.9, false);
}

// The caged fish swimming free: three strokes of its tail and a run of bubbles climbing after it.
void writeFreed(const std::string& dir) {
    Random random(310);
    Samples out(static_cast<size_t>(samplesOf(2.2)), 0.0);
    const double strokes[][2] = {{0.0, 0.8}, {0.35, 0.7}, {0.7, 0.55}};
    for (const auto& stroke : strokes) {
        Samples swish = whiteNoise(samplesOf(0.3), random);
        for (size_t i = 0; i < swish.size(); ++i) swish[i] *= std::sin(pi * static_cast<double>(i) / swish.size());
        sweptBandPass(swish, 350, 1400, 2.0);
        mixInto(out, swish, offsetOf(stroke[0]), stroke[1] * 3.0, false);
    }
    const int run = 14;
    for (int i = 0; i < run; ++i) {
        double progress = static_cast<double>(i) / (run - 1);
        mixInto(out, bubble(450 * std::pow(1500.0 / 450.0, progress) * random.range(0.95, 1.05), 0.02, 1.8, 0.5),
                offsetOf(0.1 + 1.3 * progress), 1.0, false);
    }
    Glide lift;
    lift.from = 392;
    lift.to = 784;
    lift.seconds = 1.0;
    lift.attack = 0.2;
    lift.decay = 1.0;
    lift.amplitude = 0.15;
    mixInto(out, glideTone(lift), offsetOf(0.2), 1.0, false);
    writeMono(dir + "/sounds/freed.wav", out, 1.2, 0.3, 0.85, false);
}

// The win: a bright rising arpeggio of struck bars, then the chord ringing on under sparkling bubbles.
void writeWin(const std::string& dir) {
    Random random(311);
    Samples out(static_cast<size_t>(samplesOf(3.6)), 0.0);
    const double chord[] = {523.25, 659.26, 783.99, 1046.5};
    for (int n = 0; n < 4; ++n) {
        mixInto(out, bell(chord[n], {1.0, 3.9, 9.2}, 0.9, 0.25, 0.7), offsetOf(0.14 * n), 1.0, false);
        for (double detune : {0.998, 1.002})
            mixInto(out, bell(chord[n] * detune, {1.0, 2.0, 3.0, 4.2}, 2.9, 0.9, 0.25), offsetOf(0.62), 1.0, false);
    }
    for (int i = 0; i < 40; ++i)
        mixInto(out, bubble(logRange(random, 1200, 3000), 0.01, 1.6, random.range(0.1, 0.25)),
                offsetOf(random.range(0.6, 2.6)), 1.0, false);
    writeMono(dir + "/sounds/win.wav", out, 1.8, 0.4, 0.9, false);
}

}  // namespace

void writeSounds(const std::string& dir) {
    writeAmbience(dir);
    writeFountain(dir);
    writeSparks(dir);
    writeFishBubbles(dir);
    writeTake(dir);
    writeDrop(dir);
    writeVanish(dir, "vanish_small.wav", 3, 0.12, 2, false, 0.9, 307);
    writeVanish(dir, "vanish_medium.wav", 6, 0.3, 4, false, 1.3, 317);
    writeVanish(dir, "vanish_large.wav", 12, 0.6, 7, true, 2.0, 327);
    writeRefused(dir);
    writeTrapdoor(dir);
    writeFreed(dir);
    writeWin(dir);
}
