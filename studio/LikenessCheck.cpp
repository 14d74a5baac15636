/*
 * Compares the pictures of all questions pair by pair and reports those of different answers that
 * look alike. Run first collects the questions, then has worker threads fill in each signature
 * through Sign, and only after they have finished compares the signatures on the calling thread. A
 * picture without a signature takes no part in the comparison.
 */
#include "studio/LikenessCheck.h"

#include <cstdio>
#include <future>

#include "studio/FileStore.h"
#include "studio/QuestionPictures.h"

namespace studio {
namespace {

struct Seen {
    QuestionPictures::Entry question;
    std::optional<PictureLikeness::Signature> signature;
};

// Reads and reduces one picture; a picture that cannot be read is left out
// here, as the picture-file check reports it.
void Sign(Seen& item, const std::filesystem::path& images) {
    const auto& question = item.question;
    const auto bytes = FileStore::ReadAll(images / question.picture);
    if (!bytes) return;
    std::string error;
    const auto image = PngImage::Decode(*bytes, error);
    if (!image) return;
    constexpr int kColumns = QuestionPictures::kSheetColumns;
    // No rows means a still picture; otherwise the file is a sprite sheet. A sheet that does not
    // divide evenly into cells stays unsigned, since its frames would be cut in the wrong places.
    if (question.rows <= 0) {
        item.signature = PictureLikeness::OfPicture(*image);
    } else if (image->width % kColumns == 0 && image->height % question.rows == 0) {
        item.signature = PictureLikeness::OfMove(*image, kColumns, question.rows, question.frames);
    }
}

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

}  // namespace

// Colour is left out for moves because their closeness rests on shape alone.
std::string LikenessCheck::Describe(bool move, const PictureLikeness::Distance& distance) {
    if (move) return "motion distance " + Number(distance.shape);
    return "shape distance " + Number(distance.shape) + ", colour distance " + Number(distance.colour);
}

LikenessCheck::Report LikenessCheck::Run(const Catalogue& catalogue, const std::filesystem::path& images) {
    std::vector<Seen> seen;
    for (auto& question : QuestionPictures::Of(catalogue)) seen.push_back({std::move(question), std::nullopt});
    // Decoding dominates; pictures are independent.
    const std::size_t workers = 4;
    std::vector<std::future<void>> jobs;
    // Worker 1 takes items 1, 5, 9 and so on. Each item belongs to one worker and `seen` no longer
    // grows, so no lock is needed.
    for (std::size_t w = 0; w < workers; ++w) {
        jobs.push_back(std::async(std::launch::async, [&seen, &images, w, workers] {
            for (std::size_t i = w; i < seen.size(); i += workers) Sign(seen[i], images);
        }));
    }
    // Waits for the signatures to be complete and rethrows an exception from a worker.
    for (auto& job : jobs) job.get();

    Report report;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        const auto& a = seen[i].question;
        const auto& signatureA = seen[i].signature;
        if (!signatureA) continue;
        // Starting at i + 1 visits each pair once, so a problem is filed under the earlier
        // question.
        for (std::size_t j = i + 1; j < seen.size(); ++j) {
            const auto& b = seen[j].question;
            const auto& signatureB = seen[j].signature;
            // Pictures of the same answer may look alike.
            if (!signatureB || a.answer == b.answer || !PictureLikeness::Comparable(*signatureA, *signatureB)) continue;
            const auto distance = PictureLikeness::Between(*signatureA, *signatureB);
            const double closeness = PictureLikeness::Closeness(*signatureA, *signatureB);
            // Taken before the limit is applied, so the nearest pair is known even when there are
            // no problems.
            if (!report.nearest || closeness < report.nearest->closeness)
                report.nearest = Pair{a.picture, b.picture, distance, closeness, signatureA->move};
            // Exactly 1 still counts as alike, as in PictureLikeness::Alike.
            if (closeness > 1) continue;
            report.problems.push_back({a.file, a.entry,
                                       "picture " + a.picture + " cannot be told from " + b.picture + " of " + b.entry +
                                           " in " + b.file + " (" + Describe(signatureA->move, distance) + ")"});
        }
    }
    return report;
}

}  // namespace studio
