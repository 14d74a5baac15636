/*
 * Keeps flag pictures in memory, keyed by file stem, and hands them out as fragments for use
 * inside another SVG. Load has to succeed before Nested or Codes give anything; it empties the set
 * first, so a failed call leaves no flags from an earlier folder.
 */
#include "content/art/generator/FlagSet.h"

#include <system_error>

#include "content/art/generator/Svg.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace content::art {

bool FlagSet::Load(const std::filesystem::path& from) {
    folder = from;
    flags.clear();
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error), end;
    if (error) {
        engine::Log::Warning("flags: cannot read " + folder.string() + ": " + error.message());
        return false;
    }
    for (; it != end; it.increment(error)) {
        if (error) break;
        if (it->path().extension() != ".svg") continue;
        auto text = engine::files::ReadAll(it->path());
        if (!text) continue;
        // The first opening tag and the last closing tag are taken, so drawings nested inside the
        // picture stay whole.
        size_t open = text->find("<svg");
        size_t openEnd = open == std::string::npos ? open : text->find('>', open);
        size_t close = text->rfind("</svg>");
        if (openEnd == std::string::npos || close == std::string::npos || close < openEnd) {
            engine::Log::Warning("flags: " + it->path().string() + " is not an SVG document, skipped");
            continue;
        }
        Flag flag;
        std::string head = text->substr(open, openEnd - open);
        size_t vb = head.find("viewBox=\"");
        flag.viewBox = "0 0 640 480";
        if (vb != std::string::npos) {
            size_t vbEnd = head.find('"', vb + 9);
            if (vbEnd != std::string::npos) flag.viewBox = head.substr(vb + 9, vbEnd - vb - 9);
        }
        // The outer tag is dropped with its attributes except viewBox, which Nested writes again.
        flag.inner = text->substr(openEnd + 1, close - openEnd - 1);
        flags[it->path().stem().string()] = std::move(flag);
    }
    if (flags.empty()) {
        engine::Log::Warning("flags: no flag pictures in " + folder.string());
        return false;
    }
    return true;
}

std::vector<std::string> FlagSet::Codes() const {
    std::vector<std::string> codes;
    for (const auto& [code, flag] : flags) codes.push_back(code);
    return codes;
}

std::string FlagSet::Nested(const std::string& code, double x, double y, double width, double height) const {
    auto it = flags.find(code);
    if (it == flags.end()) return {};
    // "slice" fills the box and cuts the overhang: a 640 by 480 flag in a 100 by 100 box is scaled
    // to about 133 by 100 and loses about 17 on either side.
    return Svg::F("<svg x=\"{}\" y=\"{}\" width=\"{}\" height=\"{}\" viewBox=\"{}\" preserveAspectRatio=\"xMidYMid slice\">{}</svg>", x, y,
                  width, height, it->second.viewBox, it->second.inner);
}

}  // namespace content::art
