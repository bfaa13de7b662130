#include "model/choices.h"

namespace {

constexpr int16_t ImageTens = 10;
constexpr int16_t LevelTens = 20;
constexpr int16_t StrategyTens = 40;

// In menu order. The Sounds set's word on the status line is "Sound", its tiles' face; the voice
// says the set's name.
constexpr ChoiceRow ImageSets[] = {
    {11, 1, "alphabet", "Alphabet", "Alphabet", "Alphabet", "Alphabet", "pic101", true},
    {12, 2, "math", "Math", "Math", "Math", "Math", "pic301", true},
    {13, 3, "patterns", "Patterns", "Patterns", "Patterns", "Patterns", "pic205", true},
    {14, 4, "pictures", "Pictures", "Pictures", "Pictures", "Pictures", "pic8", true},
    {15, 5, "sounds", "Sounds", "Sound", "Sounds", "Sounds", "Sound", true},
};
// Level Three has no icon: its marker is hidden.
constexpr ChoiceRow Levels[] = {
    {21, 1, nullptr, "One", nullptr, "Level One", "Level One", "imgLevel0", false},
    {22, 2, nullptr, "Two", nullptr, "Level Two", "Level Two", "imgLevel1", false},
    {23, 3, nullptr, "Three", nullptr, "Level Three", nullptr, nullptr, false},
};
constexpr ChoiceRow Strategies[] = {
    {41, 1, nullptr, "Direct Match", "Direct", "Direct Match", "Direct Match", "imgStrategy0", false},
    {42, 2, nullptr, "Type Match", "Type", "Type Match", "Type Match", "imgStrategy1", false},
};
constexpr ChoiceRow SoundStates[] = {
    {33, 0, nullptr, "Play Sound", "Silent", "Silent", "Sound off", "imgSound1", false},
    {33, 1, nullptr, "Play Sound", "Sound On", "Sound On", "Sound on", "imgSound0", false},
};
constexpr ChoiceRow ScoringStates[] = {
    {32, 0, nullptr, "Show Score", "Not Scoring", "Not Scoring", nullptr, nullptr, false},
    {32, 1, nullptr, "Show Score", "Scoring", "Scoring", nullptr, nullptr, false},
};

template <size_t N> const ChoiceRow* ByValue(const ChoiceRow (&rows)[N], int16_t value) {
    return value >= 1 && size_t(value) <= N ? &rows[value - 1] : nullptr;
}

} // namespace

const ChoiceRow* ImageSetChoice(int16_t image) {
    return ByValue(ImageSets, image);
}
const ChoiceRow* LevelChoice(int16_t level) {
    return ByValue(Levels, level);
}
const ChoiceRow* StrategyChoice(int16_t strategy) {
    return ByValue(Strategies, strategy);
}
const ChoiceRow& ChoiceOf(ImageSet image) {
    return *ImageSetChoice(Code(image));
}
const ChoiceRow& ChoiceOf(GameLevel level) {
    return *LevelChoice(Code(level));
}
const ChoiceRow& ChoiceOf(MatchStrategy strategy) {
    return *StrategyChoice(Code(strategy));
}
const ChoiceRow& SoundChoice(bool on) {
    return SoundStates[on ? 1 : 0];
}
const ChoiceRow& ScoringChoice(bool on) {
    return ScoringStates[on ? 1 : 0];
}

const ChoiceRow* ChoiceOfCode(int16_t code) {
    const auto value = static_cast<int16_t>(code % 10);
    switch (code - value) {
    case ImageTens:
        return ImageSetChoice(value);
    case LevelTens:
        return LevelChoice(value);
    case StrategyTens:
        return StrategyChoice(value);
    default:
        return nullptr;
    }
}

const ChoiceRow* ImageSetByKey(std::string_view key) {
    for (const ChoiceRow& row : ImageSets)
        if (row.Key == key) return &row;
    return nullptr;
}
