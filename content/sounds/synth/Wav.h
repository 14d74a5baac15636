#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace content::sounds {

// 16-bit PCM mono WAV files.
class Wav {
public:
    static constexpr int kSampleRate = 44100;

    // Converts to 16-bit (values beyond ±1 are clamped) and writes durably.
    static bool Write(const std::filesystem::path& path, const std::vector<float>& samples, int sampleRate = kSampleRate);
    static std::string Encode(const std::vector<float>& samples, int sampleRate);

    struct Clip {
        int sampleRate = 0;
        int channels = 0;
        int bitsPerSample = 0;
        std::vector<std::int16_t> samples;
    };
    // Reads a 16-bit PCM file back; nothing when the header is not one we write.
    static std::optional<Clip> Decode(const std::string& bytes);
};

}  // namespace content::sounds
