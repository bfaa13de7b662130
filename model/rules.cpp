#include "model/rules.h"

#include "model/tiles.h"

#include <array>

namespace {

constexpr std::array<LevelRow, 3> Levels{{
    {true, 6, 12, 0, 79, false, 4},
    {true, 8, 16, 1, 87, true, 4},
    {true, 10, 20, 2, 95, true, 5},
}};
// Any other level: a full deal of the top level, no tile of it on the board beyond the two
// designed tile controls; scoring is allowed.
constexpr LevelRow OtherLevel{false, 10, 0, 2, 95, true, 5};

const std::array<ImageSetRow, 5> ImageSets{{
    {true, &Tiles::InitAlphabet, false, PreviewSound::WithOption, SilentWhen::Never},
    {true, &Tiles::InitMath, false, PreviewSound::WithOption, SilentWhen::Never},
    {true, &Tiles::InitPatterns, false, PreviewSound::WithOptionAtLevelOne,
     SilentWhen::AtLevelsTwoAndThree},
    {true, &Tiles::InitPictures, false, PreviewSound::Never, SilentWhen::Always},
    // Every Sounds tile looks alike: it is told apart by ear, with the sound option on or off.
    {true, &Tiles::InitSound, true, PreviewSound::Always, SilentWhen::Never},
}};
const ImageSetRow OtherImageSet{false, nullptr, false, PreviewSound::Never, SilentWhen::Never};

} // namespace

const LevelRow& LevelOf(int16_t level) {
    return level >= 1 && level <= 3 ? Levels[static_cast<size_t>(level - 1)] : OtherLevel;
}

const ImageSetRow& ImageSetOf(int16_t image) {
    return image >= 1 && image <= 5 ? ImageSets[static_cast<size_t>(image - 1)] : OtherImageSet;
}

bool NoSoundsToHear(int16_t image, int16_t level) {
    switch (ImageSetOf(image).Silent) {
    case SilentWhen::Never: return false;
    case SilentWhen::Always: return true;
    case SilentWhen::AtLevelsTwoAndThree: return level == GameLevel::Two || level == GameLevel::Three;
    }
    return false;
}

bool PreviewSounds(int16_t image, int16_t level, bool soundOn) {
    switch (ImageSetOf(image).Preview) {
    case PreviewSound::Never: return false;
    case PreviewSound::WithOption: return soundOn;
    case PreviewSound::WithOptionAtLevelOne: return soundOn && level == GameLevel::One;
    case PreviewSound::Always: return true;
    }
    return false;
}
