// Manifests of any shape: what ReadManifest accepts must be a set within the bounds, which the
// writer lays out so that reading it back gives the same set and writing that the same bytes.
#include "sets/limits.h"
#include "sets/manifest.h"
#include "tests/fuzz/propertycheck.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr PropertyCheck Check{"manifest"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const ManifestRead read = ReadManifest(bytes);
    Check(read.Set.has_value() != !read.Error.isEmpty(), "a set or a reason, never both or neither");
    if (!read.Set) return 0;

    const OwnSet& set = *read.Set;
    Check(set.Pairs.size() >= OwnSetLimits::MinPairs && set.Pairs.size() <= OwnSetLimits::MaxPairs, "6 to 60 pairs");
    for (const OwnPair& pair : set.Pairs) {
        Check(pair.Cards.size() == 1 || pair.Cards.size() == 2, "one or two cards a pair");
        for (const OwnCard& card : pair.Cards) {
            Check(!card.Name.isEmpty(), "every card has a spoken name");
            if (card.Kind != OwnCardKind::Word) Check(IsCardStem(card.Text), "a card's file stays in its folder");
        }
    }
    Check(CheckOwnSet(set).isEmpty(), "the reader accepts only what the checker accepts");
    const QByteArray written = WriteManifest(set);
    const ManifestRead again = ReadManifest(written);
    Check(again.Set.has_value(), "a written manifest reads back");
    Check(*again.Set == set, "reading back gives the same set");
    Check(WriteManifest(*again.Set) == written, "the same set is written the same way");
    return 0;
}
