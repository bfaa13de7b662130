// A card's spoken name as the editor first offers it, from the file a parent chose: the camera's
// prefix, dates, times and counters are dropped, so that "IMG_20240112_mum.jpg" is offered as "mum".
#include "seteditor/setdraft.h"
#include "tests/sets/setfiles.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(SpokenNameFromAFile, DropsTheCamerasPrefixDatesAndCountersAndKeepsTheWordsAParentGave) {
    const std::pair<const char*, const char*> cases[]{
        {"IMG_20240112_mum.jpg", "mum"},
        {"IMG-20240112-WA0003 granny.jpg", "granny"},
        {"PXL_20231224_183012345_grandpa.jpg", "grandpa"},
        {"DSC_0042 birthday cake.JPG", "birthday cake"},
        {"DSCN1234-dog.jpg", "dog"},
        {"20240112_093015 our dog.jpg", "our dog"},
        {"Grandma 2024-01-12.png", "Grandma"},
        {"mum 12.01.2024.png", "mum"},
        {"Screenshot 2024-01-12 at 10.15.03 cat.png", "cat"},
        {"VID_20240112_lullaby.ogg", "lullaby"},
        // Nothing but the camera's name: kept as it is, for the parent to type over.
        {"IMG_0042.jpg", "IMG 0042"},
        {"IMG_20240112_101500.jpg", "IMG 20240112 101500"},
        // Names a parent gave keep their numbers and words.
        {"photo_1.png", "photo 1"},
        {"Big_truck.png", "Big truck"},
        {"2048 game.png", "2048 game"},
        {"Room 101.png", "Room 101"},
        {"image of a cat.png", "image of a cat"},
    };
    QTemporaryDir tmp;
    SetDraft draft(tmp.filePath("sets"));
    QImage img(100, 100, QImage::Format_RGB32);
    img.fill(Qt::green);
    const QByteArray png = PngBytes(img);
    for (const auto& [file, spoken] : cases) {
        SCOPED_TRACE(file);
        const QString path = tmp.filePath(QString::fromUtf8(file));
        WriteFile(path, png);
        const DraftCard* card = draft.Card(draft.AddPicture(path));
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->Name.toStdString(), spoken) << "the spoken name offered for " << file;
    }
}

} // namespace
