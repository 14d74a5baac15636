#pragma once

#include <string>
#include <vector>

#include "studio/Catalogue.h"

namespace studio {

// The question pictures of the catalogue, in catalogue order, with what the
// checks and the contact sheets need to know of each question.
class QuestionPictures {
public:
    static constexpr int kHighlight = 12;
    static constexpr int kSheetColumns = 10;

    struct Entry {
        std::string file;  // catalogue file and entry, for messages
        std::string entry;
        std::string answer;
        std::string picture;  // the file the art build writes ("q_0101.png")
        int categoryId = 0;
        int rows = 0;    // > 0: a highlight's sprite sheet of kSheetColumns x rows cells
        int frames = 0;  // the cells that play the move
    };

    // Questions without a valid picture name or an answer are left out: the
    // catalogue check reports them.
    static std::vector<Entry> Of(const Catalogue& catalogue);
};

}  // namespace studio
