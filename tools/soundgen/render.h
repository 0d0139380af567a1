// From a recipe to samples: one-shot effects, seamless loops (ambiences) and music themes.
#pragma once

#include <string>
#include <vector>

#include "tools/soundgen/recipe.h"
#include "tools/soundgen/synth.h"

namespace soundgen {

enum class Kind { Effect, Loop, Music };
const char* kindName(Kind k);

// One step of a note line: a note (with an optional chord arpeggio), a rest or a hold.
struct StepToken {
    enum Type { Note, Rest, Hold } type = Rest;
    bool ownPitch = false;  // "x": the voice's own pitch
    int midi = 0;
    std::vector<int> chord;
    double velocity = 1;
};
// Tokens separated by spaces; '|' bar lines are ignored. Throws RecipeError on a bad token.
std::vector<StepToken> parseSteps(const Recipe& r, const Entry& e);

// The samples of a recipe, normalised so that the loudest sample is the file's "level".
std::vector<float> renderRecipe(const Recipe& r, Kind kind, const std::string& name);

}  // namespace soundgen
