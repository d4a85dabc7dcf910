#pragma once
// One problem the level checker found: the file, the entity it concerns, what is wrong and
// how to mend it. Printed as one line.

#include <string>

namespace nw {

struct Finding {
    std::string file;    // scene file as given to the checker
    std::string entity;  // entity path in the scene; empty for the scene as a whole
    std::string problem;
    std::string fix;

    // "FILE: entity "PATH": PROBLEM; fix: FIX" (the entity part only when there is one).
    std::string Format() const;
};

}  // namespace nw
