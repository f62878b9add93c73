// The application's one sound: a short rising two-note chime, as a 16-bit mono WAV file.
#include "artgen.h"

#include <QtEndian>

#include <cmath>
#include <cstdint>
#include <numbers>

namespace plakio::artgen {

namespace {

constexpr int kSampleRate = 44100;

void append16(QByteArray& out, std::uint16_t v) {
    const std::uint16_t le = qToLittleEndian(v);
    out.append(reinterpret_cast<const char*>(&le), 2);
}
void append32(QByteArray& out, std::uint32_t v) {
    const std::uint32_t le = qToLittleEndian(v);
    out.append(reinterpret_cast<const char*>(&le), 4);
}

// A bell-like note: the tone and a quieter octave, struck and dying away.
double note(double frequency, double t, double length) {
    if (t < 0 || t >= length) return 0;
    const double attack = std::min(1.0, t / 0.004);
    const double decay = std::exp(-t * 9.0) * (1 - t / length);
    const double w = 2 * std::numbers::pi * frequency * t;
    return attack * decay * (std::sin(w) + 0.35 * std::sin(2 * w));
}

} // namespace

QByteArray renderChimeSound() {
    const double length = 0.42;
    const int samples = static_cast<int>(length * kSampleRate);
    QByteArray pcm;
    pcm.reserve(samples * 2);
    for (int i = 0; i < samples; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // E5, then A5 a tenth of a second later.
        const double v = 0.32 * (note(659.25, t, 0.3) + note(880.0, t - 0.1, 0.32));
        const double clamped = std::clamp(v, -1.0, 1.0);
        append16(pcm, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(clamped * 32767))));
    }
    QByteArray wav("RIFF");
    append32(wav, static_cast<std::uint32_t>(36 + pcm.size()));
    wav.append("WAVEfmt ");
    append32(wav, 16);
    append16(wav, 1); // PCM
    append16(wav, 1); // mono
    append32(wav, kSampleRate);
    append32(wav, kSampleRate * 2);
    append16(wav, 2);
    append16(wav, 16);
    wav.append("data");
    append32(wav, static_cast<std::uint32_t>(pcm.size()));
    return wav + pcm;
}

} // namespace plakio::artgen
