/*
 * Reads a folder of level files and turns their questions and covers into a list of picture jobs,
 * along with a flag code for each nation named. Read sorts the files and hands them to ReadLevel
 * one by one, which checks each entry, fills its art through ArtSpec and passes the job to
 * AddPicture. The first job for an output file wins, so the order of files and entries matters.
 * Bad entries are logged and skipped or drawn more simply, and the rest of the folder is still
 * read.
 */
#include "content/art/generator/Catalogue.h"

#include <algorithm>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace content::art {

namespace {

// A 32-bit FNV-1a hash of the picture name serves as the art seed, so the defaults depend on the
// name and not on an entry's place in the catalogue. The unsigned char keeps bytes above 127 from
// being sign-extended.
std::uint32_t Fnv(const std::string& text) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : text) h = (h ^ c) * 16777619u;
    return h;
}

// Missing, non-integer and out-of-range values all give the fallback without a message. The limit
// of a million also keeps the cast and the later frame arithmetic within int.
int IntField(const nlohmann::json& object, const char* key, int fallback) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_number_integer()) return fallback;
    auto v = it->get<long long>();
    if (v < -1000000 || v > 1000000) return fallback;
    return static_cast<int>(v);
}

std::string StringField(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Returns a reference into the given object, which must outlive it, or a static null, which
// ArtSpec::Read takes as "no art" without a warning.
const nlohmann::json& ArtOf(const nlohmann::json& object) {
    static const nlohmann::json none;
    auto it = object.find("art");
    return it == object.end() ? none : *it;
}

// The same number as the index of "highlight" in ArtSpec::KindOfCategory; both must change
// together.
constexpr int kHighlight = 12;
constexpr int kMaxSheetRows = 10;

}  // namespace

std::optional<std::string> Catalogue::ImageStem(const std::string& image) {
    std::string stem = image;
    // Searches again from the start after every cut, so an ending formed by the cut goes too:
    // "a.p.pngng" becomes "a.png" and then "a". Only lower-case ".png" is removed.
    for (size_t at; (at = stem.find(".png")) != std::string::npos;) stem.erase(at, 4);
    if (stem.empty() || stem.size() > 120 || stem[0] == '.') return std::nullopt;
    for (char c : stem) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
        if (!ok) return std::nullopt;
    }
    if (stem.find("..") != std::string::npos) return std::nullopt;
    return stem;
}

// Looser than ImageStem, as nation names may hold spaces and accented letters. Reading bytes as
// unsigned matters: as signed chars, UTF-8 bytes would be negative and fail the test against 0x20.
// The limit of 100 counts bytes, not letters.
bool Catalogue::IsSafeFileName(const std::string& name) {
    if (name.empty() || name.size() > 100 || name[0] == '.') return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\') return false;
    return true;
}

// False means only that the folder could not be opened; a bad level file does not change the
// result.
bool Catalogue::Read(const std::filesystem::path& folder) {
    std::error_code error;
    std::vector<std::filesystem::path> files;
    std::filesystem::directory_iterator it(folder, error), end;
    if (error) {
        engine::Log::Error("catalogue: cannot read " + folder.string() + ": " + error.message());
        return false;
    }
    for (; it != end; it.increment(error)) {
        if (error) break;
        if (it->path().extension() == ".json") files.push_back(it->path());
    }
    // Directory order is unspecified, and since the first entry wins for pictures and flags,
    // sorting keeps the result the same on every machine.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) ReadLevel(file);
    return true;
}

void Catalogue::AddPicture(PictureJob job) {
    if (auto it = byFile.find(job.file); it != byFile.end()) {
        // Several entries may share a picture (a level's cover is often its first question's).
        return;
    }
    // The index is stored before the push, when the size equals the place the job will get, and
    // before the move, which may empty job.file.
    byFile[job.file] = pictures.size();
    pictures.push_back(std::move(job));
}

// Questions are handled before the cover, so a cover that shares a question's picture name adds no
// job of its own.
void Catalogue::ReadLevel(const std::filesystem::path& file) {
    const std::string fileName = file.filename().string();
    auto text = engine::files::ReadAll(file);
    if (!text) return;
    // The last argument turns exceptions off; broken JSON comes back as a discarded value, which
    // the next test catches.
    nlohmann::json level = nlohmann::json::parse(*text, nullptr, false);
    if (level.is_discarded() || !level.is_object()) {
        engine::Log::Warning("catalogue: " + fileName + " is not a JSON object, no pictures made from it");
        return;
    }
    const int levelId = IntField(level, "id", 0);
    auto questions = level.find("questions");
    if (questions != level.end() && questions->is_array()) {
        for (size_t i = 0; i < questions->size(); ++i) {
            const auto& q = (*questions)[i];
            std::string where = fileName + " question " + std::to_string(i);
            if (!q.is_object()) {
                engine::Log::Warning("catalogue: " + where + " is not an object, skipped");
                continue;
            }
            if (q.contains("id")) where = fileName + " question " + q["id"].dump();
            std::string image = StringField(q, "image");
            auto stem = ImageStem(image);
            if (!stem) {
                engine::Log::Warning("catalogue: " + where + " has no usable picture name (\"" + image + "\"), no picture made");
                continue;
            }
            int category = IntField(q, "categoryId", 0);
            PictureJob job;
            job.art = ArtSpec::Read(ArtOf(q), category, Fnv(*stem), where);
            job.where = where;
            job.file = "Images/" + *stem + ".png";
            if (category == kHighlight) {
                int rows = IntField(q, "rows", 0);
                int extra = IntField(q, "extraFrames", 0);
                if (rows < 1 || rows > kMaxSheetRows) {
                    engine::Log::Warning("catalogue: " + where + " is a highlight with rows " + std::to_string(rows) +
                                         " (1 to " + std::to_string(kMaxSheetRows) + " expected), drawn as a still");
                } else {
                    // A row holds ten cells, and the extra frames are the unused ones: 3 rows with
                    // 4 extra give 26 frames. With 30 extra none would be left, and a negative
                    // count would exceed the cells, so both fall back to all 30.
                    int frames = rows * 10 - extra;
                    if (extra < 0 || frames < 1) {
                        engine::Log::Warning("catalogue: " + where + " has extraFrames " + std::to_string(extra) +
                                             ", which leaves no frames in " + std::to_string(rows) + " rows; every cell drawn");
                        frames = rows * 10;
                    }
                    job.form = PictureJob::Form::Sheet;
                    job.rows = rows;
                    job.frames = frames;
                }
            }
            const std::string flagCode = job.art.flag;
            std::string answer = StringField(q, "answerTxt");
            bool solvedForm = category >= 4 && category <= 10;
            // The flag and this copy are taken before job is moved away. The copy shares the art
            // and seed, so the solved picture matches the plain one apart from its form, file and
            // name.
            PictureJob full = job;
            AddPicture(std::move(job));
            if (solvedForm) {
                if (answer.empty()) {
                    engine::Log::Warning("catalogue: " + where + " has no answerTxt, its solved picture is drawn without a name");
                }
                full.form = PictureJob::Form::Full;
                full.file = "Images/full_" + *stem + ".png";
                full.name = answer;
                AddPicture(std::move(full));
            }
            std::string nation = StringField(q, "nation");
            if (!nation.empty()) {
                if (!IsSafeFileName(nation)) {
                    engine::Log::Warning("catalogue: " + where + " has a nation name that cannot be a file name, no flag made");
                } else if (auto code = nations.find(nation); code == nations.end() || code->second.empty()) {
                    // Also records a nation without a flag code, and lets a later entry replace
                    // that empty code. Once a code is set it stays.
                    nations[nation] = flagCode;
                    if (!nationsWhere.count(nation)) nationsWhere[nation] = where;
                } else if (!flagCode.empty() && code->second != flagCode) {
                    engine::Log::Warning("catalogue: " + where + " gives " + nation + " the flag \"" + flagCode +
                                         "\" but " + nationsWhere[nation] + " gave \"" + code->second + "\"; keeping the first");
                }
            }
        }
    } else {
        engine::Log::Warning("catalogue: " + fileName + " has no questions list");
    }

    std::string image = StringField(level, "image");
    auto stem = ImageStem(image);
    std::string where = fileName + " level " + std::to_string(levelId);
    if (!stem) {
        engine::Log::Warning("catalogue: " + where + " has no usable cover name (\"" + image + "\"), no cover made");
        return;
    }
    const auto& art = ArtOf(level);
    PictureJob cover;
    cover.where = where;
    cover.file = "Images/" + *stem + ".png";
    // A cover without its own kind is the plain level emblem.
    int category = art.is_object() && art.contains("kind") ? IntField(level, "categoryId", 0) : -1;
    // A category of -1 makes Read use the club defaults for shape and motif; the kind is replaced
    // by "level" just afterwards.
    cover.art = ArtSpec::Read(art, category, Fnv(*stem), where);
    if (!art.is_object() || !art.contains("kind")) cover.art.kind = "level";
    // Comes after Read so that it also catches a highlight that stems from the category because
    // the art's own kind was not a known one.
    if (cover.art.kind == "highlight") cover.art.kind = "stadium";
    AddPicture(std::move(cover));
}

}  // namespace content::art
