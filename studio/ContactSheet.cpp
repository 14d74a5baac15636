/*
 * Lays out a catalogue's question pictures as one SVG per category and has an external program
 * turn each into a PNG. Compose groups the questions, reads each picture from disk and embeds its
 * bytes as base64, or draws a marked square when the picture cannot be used. Render then writes
 * one composed sheet's SVG beside the target, runs the converter on it and waits for its exit
 * status. The Sheet carries everything between the two steps, so Render needs neither the
 * catalogue nor the picture folder.
 */
#include "studio/ContactSheet.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>

#include "studio/FileStore.h"
#include "studio/PngInfo.h"
#include "studio/QuestionPictures.h"
#include "studio/Utf8.h"

extern char** environ;

namespace studio {
namespace {

// Indexed by category id, so the order is part of the data: id 9 gives "jersey". CategoryName
// reads it for ids up to QuestionPictures::kHighlight, so raising that constant needs a new entry
// here.
constexpr const char* kCategoryNames[] = {"none",          "player",   "legend",      "coach", "club",
                                          "international", "league",   "association", "cup",   "jersey",
                                          "retro",         "stadiums", "highlight"};
constexpr int kLabel = 64;  // room under a picture for two lines of answer and the question
constexpr int kGap = 16;
constexpr int kHeader = 72;

std::string CategoryName(int id) {
    return id >= 0 && id <= QuestionPictures::kHighlight ? kCategoryNames[id] : "category " + std::to_string(id);
}

// A bare ampersand or angle bracket in an answer would break the XML. Each input character is
// looked at once, so the ampersand of an inserted entity is not escaped again, and multi-byte
// UTF-8 passes through unchanged.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Turns three bytes into four digits of six bits each and pads a short last group with '='. The
// single byte "M" (77) gives digits 19 and 16 and two pads: "TQ==".
std::string Base64(const std::string& bytes) {
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // Without the cast, a byte of 0x80 or more would be negative where char is signed and
        // would set bits outside its own eight.
        std::uint32_t chunk = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) chunk |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) chunk |= static_cast<unsigned char>(bytes[i + 2]);
        out += kDigits[(chunk >> 18) & 63];
        out += kDigits[(chunk >> 12) & 63];
        out += i + 1 < bytes.size() ? kDigits[(chunk >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kDigits[chunk & 63] : '=';
    }
    return out;
}

std::string Number(int value) {
    return std::to_string(value);
}

// Long answers get a smaller size so that they stay under their picture:
// bold capitals advance about two thirds of their size.
int AnswerSize(const std::string& answer) {
    // Counts decoded characters, so a script with longer encodings is not shrunk for its extra
    // bytes; text that does not decode falls back to its byte count.
    const auto letters = Utf8::Decode(answer);
    const double length = static_cast<double>(letters ? letters->size() : answer.size());
    // With a 224 tile, 20 letters give 216 / 14, so size 15. Ten letters would give 30 and are
    // capped at 20; forty would give 7 and are raised to 10.
    return std::clamp(static_cast<int>((ContactSheet::kTile - 8) / (0.7 * length)), 10, 20);
}

// The picture in its square: a still fills it; a move shows frames spread
// over what it plays, two by two, so moves sharing an animation show it.
std::string Tile(const QuestionPictures::Entry& question, const std::string& bytes, const PngInfo& size, int index,
                 int x, int y) {
    const std::string id = "p" + Number(index);
    const std::string data = "data:image/png;base64," + Base64(bytes);
    if (question.rows <= 0) {
        return "<image x=\"" + Number(x) + "\" y=\"" + Number(y) + "\" width=\"" + Number(ContactSheet::kTile) +
               "\" height=\"" + Number(ContactSheet::kTile) + "\" href=\"" + data + "\"/>\n";
    }
    // Compose calls this only after checking that both divisions leave no remainder, so cells
    // start on whole pixels.
    const int cellWidth = static_cast<int>(size.width) / QuestionPictures::kSheetColumns;
    const int cellHeight = static_cast<int>(size.height) / question.rows;
    const int frames = std::max(1, question.frames);
    const int half = ContactSheet::kTile / 2;
    std::string svg = "<defs><image id=\"" + id + "\" width=\"" + Number(static_cast<int>(size.width)) +
                      "\" height=\"" + Number(static_cast<int>(size.height)) + "\" href=\"" + data + "\"/></defs>\n";
    for (int k = 0; k < ContactSheet::kHighlightFrames; ++k) {
        // Spreads the picks from the first frame to the last: 30 frames give 0, 9, 19 and 29,
        // while a single frame gives 0 four times.
        const int frame = k * (frames - 1) / (ContactSheet::kHighlightFrames - 1);
        const int column = frame % QuestionPictures::kSheetColumns, row = frame / QuestionPictures::kSheetColumns;
        // The viewBox picks one cell of the whole image, which is embedded once above and drawn by
        // reference, so its base64 text is not repeated per frame.
        svg += "<svg x=\"" + Number(x + (k % 2) * half) + "\" y=\"" + Number(y + (k / 2) * half) + "\" width=\"" +
               Number(half) + "\" height=\"" + Number(half) + "\" viewBox=\"" + Number(column * cellWidth) + " " +
               Number(row * cellHeight) + " " + Number(cellWidth) + " " + Number(cellHeight) + "\"><use href=\"#" + id +
               "\"/></svg>\n";
    }
    return svg;
}

std::string Missing(int x, int y) {
    return "<rect x=\"" + Number(x) + "\" y=\"" + Number(y) + "\" width=\"" + Number(ContactSheet::kTile) +
           "\" height=\"" + Number(ContactSheet::kTile) + "\" fill=\"#5a1f1f\"/><text x=\"" +
           Number(x + ContactSheet::kTile / 2) + "\" y=\"" + Number(y + ContactSheet::kTile / 2) +
           "\" class=\"missing\">missing</text>\n";
}

}  // namespace

std::vector<ContactSheet::Sheet> ContactSheet::Compose(const Catalogue& catalogue,
                                                       const std::filesystem::path& images) {
    // The map iterates by ascending id, which is what puts the sheets in category order.
    std::map<int, std::vector<QuestionPictures::Entry>> byCategory;
    for (auto& question : QuestionPictures::Of(catalogue))
        byCategory[question.categoryId].push_back(std::move(question));

    std::vector<Sheet> sheets;
    for (const auto& [categoryId, questions] : byCategory) {
        Sheet sheet;
        sheet.categoryId = categoryId;
        char file[64];
        std::snprintf(file, sizeof file, "sheet_%02d_%s.png", categoryId, CategoryName(categoryId).c_str());
        sheet.file = file;
        // Rounds up so that a part-filled last row gets its space: 9 questions take 2 rows, making
        // the sheet 72 + 2 * 304 = 680 high.
        const int rows = (static_cast<int>(questions.size()) + kColumns - 1) / kColumns;
        const int width = kGap + kColumns * (kTile + kGap);
        const int height = kHeader + rows * (kTile + kLabel + kGap);
        std::string body;
        int index = 0;
        for (const auto& question : questions) {
            const int x = kGap + (index % kColumns) * (kTile + kGap);
            const int y = kHeader + (index / kColumns) * (kTile + kLabel + kGap);
            const auto bytes = FileStore::ReadAll(images / question.picture);
            const auto size = bytes ? PngInfo::Read(*bytes) : std::nullopt;
            // A still only needs a readable PNG header. A move must also divide evenly into its
            // columns and rows, or Tile would cut across frames; testing rows <= 0 first keeps
            // zero out of the modulo.
            if (size && (question.rows <= 0 || (size->width % QuestionPictures::kSheetColumns == 0 &&
                                                size->height % static_cast<std::uint32_t>(question.rows) == 0))) {
                body += Tile(question, *bytes, *size, index, x, y);
                ++sheet.pictures;
            } else {
                body += Missing(x, y);
                sheet.missing.push_back(question.picture);
            }
            const int middle = x + kTile / 2;
            body += "<text x=\"" + Number(middle) + "\" y=\"" + Number(y + kTile + 24) +
                    "\" class=\"answer\" font-size=\"" + Number(AnswerSize(question.answer)) + "\">" +
                    Escaped(question.answer) + "</text>\n<text x=\"" + Number(middle) + "\" y=\"" +
                    Number(y + kTile + 48) + "\" class=\"note\">" + Escaped(question.picture) + "</text>\n";
            // Advances for a missing picture too, so the grid keeps its place and Tile's ids stay
            // unique within the sheet.
            ++index;
        }
        sheet.svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"" +
                    Number(width) + "\" height=\"" + Number(height) +
                    "\">\n<style>text{font-family:'Noto Sans',"
                    "'Noto Sans Hebrew','Noto Sans Arabic','Noto Sans CJK JP',sans-serif;text-anchor:middle;fill:#"
                    "f2f2f2}.answer{font-weight:bold}.note{font-size:15px;fill:#9aa4b2}.missing{"
                    "font-size:22px}.title{font-size:34px;font-weight:bold;text-anchor:start}</style>\n"
                    "<rect width=\"100%\" height=\"100%\" fill=\"#1b2330\"/>\n<text x=\"" +
                    Number(kGap) + "\" y=\"48\" class=\"title\">" + Escaped(CategoryName(categoryId)) + " · " +
                    Number(static_cast<int>(questions.size())) + " questions</text>\n" + body + "</svg>\n";
        sheets.push_back(std::move(sheet));
    }
    return sheets;
}

bool ContactSheet::Render(const Sheet& sheet, const std::filesystem::path& out, const std::string& rsvg,
                          std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    const auto svgPath = out / (sheet.file.substr(0, sheet.file.size() - 4) + ".svg");
    if (!FileStore::WriteDurably(svgPath, sheet.svg, error)) return false;
    // posix_spawnp takes mutable char pointers, so the arguments are copied into local strings
    // that outlive the call.
    std::string program = rsvg, output = (out / sheet.file).string(), input = svgPath.string();
    std::string outputFlag = "-o";
    // No shell: the paths reach the program as plain arguments.
    std::vector<char*> argv = {program.data(), outputFlag.data(), output.data(), input.data(), nullptr};
    pid_t pid = 0;
    // Returns the error number itself rather than setting errno, hence strerror(rc) below.
    const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        error = "cannot start " + rsvg + ": " + std::strerror(rc);
        return false;
    }
    int status = 0;
    // A signal can interrupt the wait before the child ends; only EINTR is retried.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            error = std::string("waiting for ") + rsvg + " failed: " + std::strerror(errno);
            return false;
        }
    }
    // Comes before the status is judged, so the intermediate SVG goes whether or not the
    // conversion worked.
    std::filesystem::remove(svgPath, ec);
    // WEXITSTATUS is meaningful only after a normal exit, so a child ended by a signal is caught
    // first and counts as a failure.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = rsvg + " could not render " + sheet.file;
        return false;
    }
    return true;
}

}  // namespace studio
