#pragma once
// The formations the arena plays from: every .board file of a folder, and balanced formations
// made up for the run (both sides the mirror of each other, each with a king), written into a
// temporary folder that goes away with the set. Each is kept as its file, for programs that
// read it with `position FILE`, and as the position a match sets up from it.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "rules/position.h"

struct ArenaFormation {
    std::string name;  // the file name, for the report
    std::string file;  // its path
    Position start;    // the position after its setup
};

class FormationSet {
public:
    FormationSet() = default;
    ~FormationSet();  // removes the made-up formations' folder
    FormationSet(const FormationSet&) = delete;
    FormationSet& operator=(const FormationSet&) = delete;

    // Adds each .board file of `folder` in name order. A file that cannot be read, whose
    // match would be over before it starts, or whose first side has no legal action is left
    // out with a line in `warnings`; so is a name with control characters (it could not be
    // sent as one protocol line). False with the reason when the folder cannot be listed.
    bool addFolder(const std::filesystem::path& folder, std::vector<std::string>& warnings,
                   std::string& error);
    // Makes up `count` balanced formations with kings from `seed`; false with the reason when
    // they cannot be written.
    bool addGenerated(int count, std::uint64_t seed, std::string& error);

    const std::vector<ArenaFormation>& all() const { return formations; }

private:
    // Adds `file` when it is playable; the reason when not.
    std::string add(const std::filesystem::path& file);

    std::vector<ArenaFormation> formations;
    std::filesystem::path temporary;
};
