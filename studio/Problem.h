#pragma once

#include <string>

namespace studio {

// One fault found in the catalogue: the file it is in, the entry ("level 3",
// "question 301 (WEMBLEY)") when there is one, and what is wrong.
struct Problem {
    std::string file;
    std::string entry;
    std::string message;

    std::string Text() const;
};

}  // namespace studio
