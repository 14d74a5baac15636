#include "studio/LikenessCheck.h"

#include <cstdio>
#include <future>

#include "studio/FileStore.h"
#include "studio/JsonFields.h"
#include "studio/PictureList.h"

namespace studio {
namespace {

constexpr int kHighlight = 12;
constexpr int kSheetColumns = 10;

struct Seen {
    std::string file;  // catalogue file, for messages
    std::string entry;
    std::string answer;
    std::string picture;
    std::filesystem::path path;
    int rows = 0;    // > 0: a sprite sheet
    int frames = 0;  // the cells that play the move
    std::optional<PictureLikeness::Signature> signature;
};

std::vector<Seen> QuestionPictures(const Catalogue& catalogue, const std::filesystem::path& images) {
    std::vector<Seen> seen;
    for (const auto& file : catalogue.levels) {
        const auto questions = file.level.is_object() ? file.level.find("questions") : file.level.end();
        if (!file.level.is_object() || questions == file.level.end() || !questions->is_array()) continue;
        for (const auto& question : *questions) {
            const auto picture = JsonFields::String(question, "image");
            const auto answer = JsonFields::String(question, "answerTxt");
            if (!picture || !answer || !PictureList::IsValidName(*picture)) continue;
            Seen item{file.name, PictureList::EntryOf(question), *answer, PictureList::FileName(*picture),
                      images / PictureList::FileName(*picture)};
            if (JsonFields::Int(question, "categoryId").value_or(0) == kHighlight) {
                item.rows = JsonFields::Int(question, "rows").value_or(0);
                item.frames = item.rows * kSheetColumns - JsonFields::Int(question, "extraFrames").value_or(0);
            }
            seen.push_back(std::move(item));
        }
    }
    return seen;
}

// Reads and reduces one picture; a picture that cannot be read is left out
// here, as the picture-file check reports it.
void Sign(Seen& item) {
    const auto bytes = FileStore::ReadAll(item.path);
    if (!bytes) return;
    std::string error;
    const auto image = PngImage::Decode(*bytes, error);
    if (!image) return;
    if (item.rows <= 0) {
        item.signature = PictureLikeness::OfPicture(*image);
    } else if (image->width % kSheetColumns == 0 && image->height % item.rows == 0) {
        item.signature = PictureLikeness::OfMove(*image, kSheetColumns, item.rows, item.frames);
    }
}

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

}  // namespace

std::string LikenessCheck::Describe(bool move, const PictureLikeness::Distance& distance) {
    if (move) return "motion distance " + Number(distance.shape);
    return "shape distance " + Number(distance.shape) + ", colour distance " + Number(distance.colour);
}

LikenessCheck::Report LikenessCheck::Run(const Catalogue& catalogue, const std::filesystem::path& images) {
    auto seen = QuestionPictures(catalogue, images);
    // Decoding dominates; pictures are independent.
    const std::size_t workers = 4;
    std::vector<std::future<void>> jobs;
    for (std::size_t w = 0; w < workers; ++w) {
        jobs.push_back(std::async(std::launch::async, [&seen, w, workers] {
            for (std::size_t i = w; i < seen.size(); i += workers) Sign(seen[i]);
        }));
    }
    for (auto& job : jobs) job.get();

    Report report;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        const auto& a = seen[i];
        if (!a.signature) continue;
        for (std::size_t j = i + 1; j < seen.size(); ++j) {
            const auto& b = seen[j];
            if (!b.signature || a.answer == b.answer || !PictureLikeness::Comparable(*a.signature, *b.signature))
                continue;
            const auto distance = PictureLikeness::Between(*a.signature, *b.signature);
            const double closeness = PictureLikeness::Closeness(*a.signature, *b.signature);
            if (!report.nearest || closeness < report.nearest->closeness)
                report.nearest = Pair{a.picture, b.picture, distance, closeness, a.signature->move};
            if (closeness > 1) continue;
            report.problems.push_back({a.file, a.entry,
                                       "picture " + a.picture + " cannot be told from " + b.picture + " of " + b.entry +
                                           " in " + b.file + " (" + Describe(a.signature->move, distance) + ")"});
        }
    }
    return report;
}

}  // namespace studio
