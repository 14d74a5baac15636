/*
 * Reads SVG fragments from a folder tree into a map and returns them with their placeholders
 * replaced. Load fills the map in which Fill looks up names, so it has to run first; Fill hands
 * the text to Substitute, which needs no stored state.
 */
#include "content/art/generator/Templates.h"

#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace content::art {

bool Templates::Load(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::recursive_directory_iterator it(folder, error), end;
    if (error) {
        engine::Log::Warning("templates: cannot read " + folder.string() + ": " + error.message());
        return false;
    }
    for (; it != end; it.increment(error)) {
        if (error) break;
        if (!it->is_regular_file() || it->path().extension() != ".svg") continue;
        auto text = engine::files::ReadAll(it->path());
        if (!text) continue;
        // motifs/lion.svg under the folder becomes motifs/lion, with forward slashes on every
        // platform.
        auto name = std::filesystem::relative(it->path(), folder).replace_extension().generic_string();
        fragments[name] = *text;
    }
    // Also false, without a log line, when no .svg file could be read and nothing was loaded
    // before.
    return !fragments.empty();
}

std::string Templates::Fill(const std::string& name, const Values& values) const {
    auto it = fragments.find(name);
    if (it == fragments.end()) {
        engine::Log::Warning("templates: no fragment \"" + name + "\"");
        return {};
    }
    return Substitute(it->second, values, name);
}

std::string Templates::Substitute(const std::string& text, const Values& values,
                                  const std::string& where) {
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    // The search goes on in text, not in out, so a placeholder inside an inserted value is not
    // expanded. An opening {{ without a closing }} ends the loop and the rest is copied as it
    // stands. Keys match exactly, spaces included.
    while (true) {
        size_t open = text.find("{{", pos);
        if (open == std::string::npos) break;
        size_t close = text.find("}}", open + 2);
        if (close == std::string::npos) break;
        out.append(text, pos, open - pos);
        std::string key = text.substr(open + 2, close - open - 2);
        if (auto v = values.find(key); v != values.end())
            out += v->second;
        else
            engine::Log::Warning("templates: " + where + " has no value for {{" + key + "}}");
        pos = close + 2;
    }
    out.append(text, pos, std::string::npos);
    return out;
}

}  // namespace content::art
