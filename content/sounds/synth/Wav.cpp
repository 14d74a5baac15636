/*
 * Turns float samples into the bytes of a 16-bit PCM mono WAV file and reads such bytes back.
 * Write encodes and then saves; Decode walks the chunks and needs the format from "fmt " before it
 * accepts "data". Both directions move numbers byte by byte in little-endian order, so the result
 * does not depend on the machine's own byte order.
 */
#include "content/sounds/synth/Wav.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace content::sounds {

namespace {

// The lowest byte goes first: a value of 258 in 2 bytes is appended as 2, then 1.
void Put(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}

std::uint32_t Get(const std::string& in, size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[at + static_cast<size_t>(i)])) << (8 * i);
    return v;
}

}  // namespace

std::string Wav::Encode(const std::vector<float>& samples, int sampleRate) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 100 samples make 200 data bytes, 236 here
    // and a file of 244.
    Put(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    Put(out, 16, 4);
    Put(out, 1, 2);  // PCM
    Put(out, 1, 2);  // mono
    Put(out, static_cast<std::uint32_t>(sampleRate), 4);
    Put(out, static_cast<std::uint32_t>(sampleRate * 2), 4);
    Put(out, 2, 2);
    Put(out, 16, 2);
    out += "data";
    Put(out, dataBytes, 4);
    for (float s : samples) {
        // Clamping before scaling keeps the result within ±32767, so the cast to 16 bits cannot
        // wrap.
        long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        Put(out, static_cast<std::uint32_t>(static_cast<std::int16_t>(v)) & 0xffff, 2);
    }
    return out;
}

bool Wav::Write(const std::filesystem::path& path, const std::vector<float>& samples, int sampleRate) {
    return engine::files::WriteDurably(path, Encode(samples, sampleRate));
}

std::optional<Wav::Clip> Wav::Decode(const std::string& bytes) {
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return std::nullopt;
    Clip clip;
    bool haveFormat = false;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        std::string id = bytes.substr(at, 4);
        std::uint32_t size = Get(bytes, at + 4, 4);
        size_t body = at + 8;
        // The loop condition keeps body within the input, so this subtraction cannot wrap, and the
        // chunk reads below rely on the check.
        if (size > bytes.size() - body) return std::nullopt;
        if (id == "fmt ") {
            if (size < 16 || Get(bytes, body, 2) != 1) return std::nullopt;
            clip.channels = static_cast<int>(Get(bytes, body + 2, 2));
            clip.sampleRate = static_cast<int>(Get(bytes, body + 4, 4));
            clip.bitsPerSample = static_cast<int>(Get(bytes, body + 14, 2));
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat || clip.bitsPerSample != 16 || size % 2 != 0) return std::nullopt;
            clip.samples.resize(size / 2);
            for (size_t i = 0; i < clip.samples.size(); ++i)
                clip.samples[i] = static_cast<std::int16_t>(Get(bytes, body + 2 * i, 2));
            return clip;
        }
        // Chunks are padded to an even length: a size of 5 moves on by 6.
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

}  // namespace content::sounds
