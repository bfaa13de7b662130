// Shows the editor holding a small set made of the game's own pictures, a word and a sound, and
// saves the window's picture to the path given.
#include "assets/catalogue.h"
#include "seteditor/seteditor.h"
#include "tests/sets/setfiles.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <sndfile.h>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) return 2;
    QTemporaryDir tmp;
    const char* pictures[][2] = {{"pic11", "Apple.png"},     {"pic1", "Big_truck.png"}, {"pic22", "big-cat.png"},
                                 {"pic10", "rainbow_2.png"}, {"pic13", "Our house.png"}};
    QStringList files;
    for (const auto& p : pictures) {
        files << tmp.filePath(p[1]);
        LoadAssetPicture(p[0]).save(files.back());
    }
    files << tmp.filePath("meow.wav");
    WriteTone(files.back(), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 1, 1.0);
    SetEditor editor(tmp.filePath("sets"));
    editor.setNameEdit->setText("Our animals");
    editor.AddFiles(files);
    editor.wordEdit->setText("cat");
    editor.AddWord();
    const auto& cards = editor.Draft().Cards();
    editor.Draft().SetPartner(cards[5].Id, cards[6].Id);
    editor.Draft().SetDescription(cards[5].Id, "Find the cat you hear");
    editor.Draft().SetName(cards[4].Id, "Our house");
    editor.AddFiles({}); // refills the list and its preview
    editor.cardList->setCurrentRow(5);
    editor.resize(780, 930);
    editor.show();
    QTest::qWait(300);
    editor.SaveSet(); // one pair short: the message says so
    QTest::qWait(300);
    const bool saved = editor.grab().save(QString::fromLocal8Bit(argv[1]));
    // A number of seconds after the path keeps the editor open, to look at it with other tools.
    if (argc > 2) QTest::qWait(QString::fromLocal8Bit(argv[2]).toInt() * 1000);
    return saved ? 0 : 1;
}
