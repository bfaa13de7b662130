// Print Cards… through the real window: the PDF it writes is rendered back to pictures with
// pdftoppm and compared with the cards of the set in play, place by place.
#include "tests/common/arena_harness.h"
#include "tests/sets/setfiles.h"

#include "assets/catalogue.h"
#include "ownsets/ownsetsroom.h"
#include "printing/cardsheet.h"
#include "printing/printcardsdialog.h"
#include "printing/printingroom.h"
#include "sets/cards.h"
#include "sets/manifest.h"
#include "sets/setfolder.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QProgressDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSet>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>
#include <sndfile.h>

namespace {

constexpr int Dpi = 100; // the pages are rendered back at this resolution

// A page of the PDF as pdftoppm draws it, and where a rectangle of the sheet's layout falls on it.
QRect OnPage(const QRectF& sheet) {
    const double scale = double(Dpi) / PdfDotsPerInch;
    const double margin = PageMarginMm / 25.4 * PdfDotsPerInch;
    return QRectF((sheet.left() + margin) * scale, (sheet.top() + margin) * scale, sheet.width() * scale,
                  sheet.height() * scale).toAlignedRect();
}

// How far two pictures are apart, 0 to 255: both scaled to a small square, the mean difference of a channel.
double Distance(const QImage& a, const QImage& b) {
    const QImage x = a.scaled(24, 24, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
    const QImage y = b.scaled(24, 24, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int j = 0; j < 24; ++j)
        for (int i = 0; i < 24; ++i) {
            const QRgb p = x.pixel(i, j), q = y.pixel(i, j);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (24 * 24 * 3);
}

// The share of a box's pixels that are dark: ink.
double InkIn(const QImage& page, const QRect& box) {
    int dark = 0, all = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x, ++all) dark += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
    return all ? double(dark) / all : 0;
}

// Whether a cutting line crosses the short segment across an edge at that point.
bool LineAt(const QImage& page, QPoint at, bool vertical) {
    for (int d = -3; d <= 3; ++d) {
        const QPoint p = vertical ? at + QPoint(d, 0) : at + QPoint(0, d);
        if (page.rect().contains(p) && qGray(page.pixel(p)) < 180) return true;
    }
    return false;
}

// Where a picture drawn into the box stands: scaled to fit, centred.
QRect PictureBox(const QRectF& box, QSize picture) {
    const QSizeF s = QSizeF(picture).scaled(box.size(), Qt::KeepAspectRatio);
    return OnPage(QRectF(box.center().x() - s.width() / 2, box.center().y() - s.height() / 2, s.width(), s.height()));
}

// A photo no other card has: four quarters in colours of its own.
QImage Photo(int i) {
    QImage img(400, 400, QImage::Format_RGB32);
    QPainter p(&img);
    for (int q = 0; q < 4; ++q)
        p.fillRect((q % 2) * 200, (q / 2) * 200, 200, 200, QColor::fromHsv((i * 53 + q * 90) % 360, 150 + 25 * q, 230 - 30 * q));
    return img;
}

class PrintCards : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Data.isValid());
        qputenv("XDG_DATA_HOME", Data.path().toUtf8());
        Root = OwnSetsRoot();
        QDir().mkpath(Root);
    }
    void TearDown() override {
        h.Arena.reset();
        qunsetenv("XDG_DATA_HOME");
    }

    // A set of photo pairs (one card dealt twice), then word pairs, sound pairs and word-and-photo pairs.
    OwnSet MakeSet(int photos, int words = 0, int sounds = 0, int typed = 0) {
        const QString dir = QDir(Root).filePath(Folder);
        QDir().mkpath(dir);
        OwnSet set;
        set.Name = QStringLiteral("Our class");
        int n = 0;
        const auto picture = [&] {
            const int i = n++;
            const QString source = QDir(Sources.path()).filePath(QStringLiteral("photo%1.png").arg(i));
            Photo(i).save(source);
            const QString stem = QStringLiteral("photo-%1").arg(i);
            EXPECT_EQ(PreparePicture(source, dir, stem), QString());
            return OwnCard{OwnCardKind::Picture, stem, QStringLiteral("photo %1").arg(i)};
        };
        for (int i = 0; i < photos; ++i) set.Pairs.push_back({{picture()}, {}});
        for (int i = 0; i < words; ++i) {
            const QString word = QStringLiteral("word%1").arg(i);
            set.Pairs.push_back({{OwnCard{OwnCardKind::Word, word, word}}, {}});
        }
        for (int i = 0; i < sounds; ++i) {
            const QString source = QDir(Sources.path()).filePath(QStringLiteral("voice%1.wav").arg(i));
            WriteTone(source, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 11025, 1, 0.2);
            const QString stem = QStringLiteral("voice-%1").arg(i);
            EXPECT_EQ(PrepareSound(source, dir, stem), QString());
            set.Pairs.push_back({{OwnCard{OwnCardKind::Sound, stem, QStringLiteral("Grandma sings %1").arg(i)}}, {}});
        }
        for (int i = 0; i < typed; ++i) {
            const QString word = QStringLiteral("thing%1").arg(i);
            set.Pairs.push_back({{OwnCard{OwnCardKind::Word, word, word}, picture()}, {}});
        }
        EXPECT_EQ(CheckOwnSet(set), QString());
        WriteFile(QDir(dir).filePath(QString::fromLatin1(OwnManifestFile)), WriteManifest(set));
        return set;
    }
    // The stored picture of an own card, as the set's folder holds it.
    QImage Stored(const OwnCard& card) const {
        return QImage(QDir(QDir(Root).filePath(Folder)).filePath(PictureFileName(card.Text, 144)));
    }

    void Open() {
        h.Open();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Sets()->Restoring(); }, 5000));
    }
    void PlayTheSet() {
        Open();
        ASSERT_TRUE(Sets()->ChooseSet(Folder));
        ASSERT_NE(h.A().OwnDeckInUse(), nullptr);
    }
    OwnSetsRoom* Sets() const { return h.A().findChild<OwnSetsRoom*>(); }
    PrintingRoom* Printing() const { return h.A().findChild<PrintingRoom*>(); }

    QString PdfPath() const { return QDir(Out.path()).filePath(QStringLiteral("cards.pdf")); }
    PrintOutcome PrintPdf(int cm, bool backs) {
        PrintChoices c;
        c.Sheet = {cm, backs};
        c.ToPdf = true;
        c.PdfPath = PdfPath();
        return Printing()->Print(c);
    }

    // The pages of the PDF, rendered; pdftoppm numbers them with as many digits as the last needs.
    std::vector<QImage> Pages(int dpi = Dpi) const {
        const QString prefix = QDir(Out.path()).filePath(QStringLiteral("page"));
        for (const QString& old : QDir(Out.path()).entryList({QStringLiteral("page*.png")})) QFile::remove(QDir(Out.path()).filePath(old));
        QProcess pdftoppm;
        pdftoppm.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), PdfPath(), prefix});
        EXPECT_TRUE(pdftoppm.waitForFinished(60000) && pdftoppm.exitCode() == 0)
            << "pdftoppm could not draw the PDF: " << pdftoppm.readAllStandardError().toStdString();
        std::vector<QImage> pages;
        for (const QString& name : QDir(Out.path()).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name))
            pages.push_back(QImage(QDir(Out.path()).filePath(name)).convertToFormat(QImage::Format_RGB32));
        return pages;
    }
    // The words of the PDF, as pdftotext reads them.
    QString Words() const {
        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), PdfPath(), QStringLiteral("-")});
        EXPECT_TRUE(pdftotext.waitForFinished(60000) && pdftotext.exitCode() == 0);
        return QString::fromUtf8(pdftotext.readAllStandardOutput()).simplified();
    }

    QTemporaryDir Data, Sources, Out;
    QString Root;
    const QString Folder = QStringLiteral("ourclass");
    ArenaHarness h;
};

struct SizeCase {
    int Cm;
    bool Backs;
    int Pages;      // pages of the PDF for a set of 13 pairs: 26 cards
    int OnLastPage; // cards on its last page of cards
    const char* Name;
};

class PrintCardsAtEachSize : public PrintCards, public ::testing::WithParamInterface<SizeCase> {};

// Every card of a set of 13 photo pairs at its place, at each size, with and without the backs:
// A4 holds 24 cards of 4 cm, 15 of 5 cm and 12 of 6 cm.
TEST_P(PrintCardsAtEachSize, EveryCardIsAtItsPlaceWithItsCuttingLines) {
    const SizeCase& c = GetParam();
    const OwnSet set = MakeSet(13);
    PlayTheSet();
    ASSERT_EQ(PrintPdf(c.Cm, c.Backs), PrintOutcome::Printed);
    const std::vector<QImage> pages = Pages();
    ASSERT_EQ(int(pages.size()), c.Pages) << "pages for 26 cards of " << c.Cm << " cm";
    const SheetLayout layout = PdfSheetLayout(c.Cm);
    const int stride = c.Backs ? 2 : 1;
    const QImage back = LoadAssetPicture(QStringLiteral("InPlay"));
    for (int card = 0; card < 26; ++card) {
        SCOPED_TRACE("card " + std::to_string(card + 1) + " of 26");
        const int page = card / layout.PerPage(), place = card % layout.PerPage();
        const QImage& sheet = pages[size_t(page * stride)];
        const QRectF cell = layout.Cell(place);
        const QImage picture = Stored(set.Pairs[size_t(card / 2)].Cards[0]);
        const QRect where = PictureBox(layout.Inside(cell), picture.size());
        EXPECT_LT(Distance(sheet.copy(where), picture), 12.0) << "the card's own photo is at its place";
        const int other = (card / 2 + 1) % 13;
        EXPECT_GT(Distance(sheet.copy(where), Stored(set.Pairs[size_t(other)].Cards[0])), 25.0) << "and no other photo";
        const QRect edges = OnPage(cell);
        EXPECT_TRUE(LineAt(sheet, QPoint(edges.left(), edges.center().y()), true)) << "a cutting line on the left";
        EXPECT_TRUE(LineAt(sheet, QPoint(edges.right(), edges.center().y()), true)) << "on the right";
        EXPECT_TRUE(LineAt(sheet, QPoint(edges.center().x(), edges.top()), false)) << "at the top";
        EXPECT_TRUE(LineAt(sheet, QPoint(edges.center().x(), edges.bottom()), false)) << "at the bottom";
        if (c.Backs) {
            // Turned over along its long edge, the sheet shows each card's back behind it.
            const QImage& backs = pages[size_t(page * stride + 1)];
            EXPECT_LT(Distance(backs.copy(OnPage(layout.Cell(place, true))), back), 12.0) << "the tile's back behind the card";
        }
    }
    const int last = (c.Pages / stride - 1) * stride;
    const QRect empty = OnPage(layout.Inside(layout.Cell(c.OnLastPage)));
    EXPECT_EQ(InkIn(pages[size_t(last)], empty), 0.0) << "nothing after the last card";
    if (c.Backs) {
        // The first place of the last row on the back is behind no card when that row is not full.
        const int row = (c.OnLastPage - 1) / layout.Columns;
        const int behindNone = row * layout.Columns;
        if (c.OnLastPage % layout.Columns != 0) {
            EXPECT_EQ(InkIn(pages[size_t(last + 1)], OnPage(layout.Inside(layout.Cell(behindNone)))), 0.0)
                << "no back where no card is in front";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, PrintCardsAtEachSize,
                         ::testing::Values(SizeCase{4, false, 2, 2, "FourCentimetres"}, SizeCase{5, false, 2, 11, "FiveCentimetres"},
                                           SizeCase{6, false, 3, 2, "SixCentimetres"}, SizeCase{4, true, 4, 2, "FourCentimetresWithBacks"},
                                           SizeCase{5, true, 4, 11, "FiveCentimetresWithBacks"},
                                           SizeCase{6, true, 6, 2, "SixCentimetresWithBacks"}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The two cards of a photo pair show one picture, which the PDF holds once.
TEST_F(PrintCards, APairsOnePictureIsHeldOnceInThePdf) {
    MakeSet(13);
    PlayTheSet();
    ASSERT_EQ(PrintPdf(5, false), PrintOutcome::Printed);
    QProcess pdfimages;
    pdfimages.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), PdfPath()});
    ASSERT_TRUE(pdfimages.waitForFinished(60000) && pdfimages.exitCode() == 0);
    // page num type width height color comp bpc enc interp object ID ...
    QSet<QString> objects;
    int drawn = 0;
    for (const QString& line : QString::fromUtf8(pdfimages.readAllStandardOutput()).split(QLatin1Char('\n')).mid(2)) {
        const QStringList f = line.simplified().split(QLatin1Char(' '));
        if (f.size() < 12 || f[2] != QLatin1String("image")) continue;
        ++drawn;
        objects.insert(f[10]);
    }
    EXPECT_EQ(drawn, 26) << "every card's photo is drawn";
    EXPECT_EQ(objects.size(), 13) << "each pair's photo is held once";
}

// Words large, a sound card as its spoken name under a speaker, and a word-and-photo pair as both cards.
TEST_F(PrintCards, WordsSoundNamesAndBothCardsOfATypePair) {
    const OwnSet set = MakeSet(0, 3, 2, 3);
    PlayTheSet();
    h.A().mnuStratType_Click();
    ASSERT_EQ(PrintPdf(5, false), PrintOutcome::Printed);
    const std::vector<QImage> pages = Pages();
    ASSERT_EQ(pages.size(), 2u) << "16 cards of 5 cm";
    const QString words = Words();
    for (const char* w : {"word0", "word1", "word2", "Grandma sings 0", "Grandma sings 1", "thing0", "thing2"})
        EXPECT_TRUE(words.contains(QString::fromLatin1(w))) << w << " is printed; the PDF reads: " << words.toStdString();
    const SheetLayout layout = PdfSheetLayout(5);
    const QImage& sheet = pages[0];
    // A word card: its word fills much of the card.
    const QRect word = OnPage(layout.Inside(layout.Cell(0)));
    EXPECT_GT(InkIn(sheet, word), 0.04) << "the word is large";
    // A sound card (the 7th card): the speaker above, the name below.
    const QRectF inside = layout.Inside(layout.Cell(6));
    const QRect mark = OnPage(QRectF(inside.left(), inside.top(), inside.width(), inside.height() * 0.4));
    const QRect name = OnPage(QRectF(inside.left(), inside.top() + inside.height() * 0.45, inside.width(), inside.height() * 0.55));
    EXPECT_GT(InkIn(sheet, mark), 0.05) << "a speaker mark on the sound card";
    EXPECT_GT(InkIn(sheet, name), 0.02) << "the sound's name on the sound card";
    // The Type pair thing0: the word card, then its photo.
    const QImage photo = Stored(set.Pairs[5].Cards[1]);
    EXPECT_LT(Distance(sheet.copy(PictureBox(layout.Inside(layout.Cell(11)), photo.size())), photo), 12.0)
        << "the second card of a word-and-photo pair is its photo";
}

// A built-in set prints as it is in play: Alphabet in Type Match, each letter beside its thing.
TEST_F(PrintCards, TheBuiltInAlphabetInTypeMatch) {
    Open();
    h.A().MenuItem(11)->trigger();
    h.A().mnuStratType_Click();
    ASSERT_EQ(PrintPdf(6, false), PrintOutcome::Printed);
    const std::vector<QImage> pages = Pages();
    ASSERT_EQ(pages.size(), 5u) << "26 letters and their things: 52 cards of 6 cm";
    const SheetLayout layout = PdfSheetLayout(6);
    struct Expected {
        int Place;
        const char* Picture;
    };
    for (const Expected& e : {Expected{0, "pic101"}, Expected{1, "pic11"}, Expected{2, "pic102"}, Expected{3, "pic12"}}) {
        SCOPED_TRACE(e.Picture);
        const QImage picture = LoadAssetPicture(QString::fromLatin1(e.Picture));
        EXPECT_LT(Distance(pages[0].copy(PictureBox(layout.Inside(layout.Cell(e.Place)), picture.size())), picture), 12.0);
    }
}

// The built-in Sounds set prints each sound by its name, beside a speaker.
TEST_F(PrintCards, TheBuiltInSoundsAsTheirNames) {
    Open();
    h.A().MenuItem(15)->trigger();
    h.A().mnuStratType_Click();
    ASSERT_EQ(PrintPdf(4, false), PrintOutcome::Printed);
    const QString words = Words();
    for (const char* w : {"the note A", "the note A, higher", "C major chord", "G major chord", "a rock beat, other drums"})
        EXPECT_TRUE(words.contains(QString::fromLatin1(w))) << w << "; the PDF reads: " << words.toStdString();
    const SheetLayout layout = PdfSheetLayout(4);
    const QRectF inside = layout.Inside(layout.Cell(0));
    EXPECT_GT(InkIn(Pages()[0], OnPage(QRectF(inside.topLeft(), QSizeF(inside.width(), inside.height() * 0.4)))), 0.05)
        << "a speaker mark";
}

// The dialog by keyboard alone: 6 cm, with the backs, into a PDF file typed in; its controls are
// named for a screen reader and it stands within the screen.
TEST_F(PrintCards, TheDialogByKeyboard) {
    MakeSet(13);
    PlayTheSet();
    QSignalSpy ended(Printing(), &PrintingRoom::PrintEnded);
    Printing()->PrintItem()->trigger();
    Printing()->PrintItem()->trigger(); // a second choice of the item raises the same dialog
    ASSERT_NE(Printing()->Dialog(), nullptr) << "the dialog is open, and the game's thread goes on";
    EXPECT_EQ(h.A().findChildren<PrintCardsDialog*>().size(), 1u);
    PrintCardsDialog& dialog = *Printing()->Dialog();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QRect screen = dialog.screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(dialog.frameGeometry())) << "the dialog stands within the screen";
    for (QWidget* w : dialog.findChildren<QWidget*>()) {
        if (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(&dialog)) continue;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        EXPECT_FALSE(a && a->text(QAccessible::Name).remove(QLatin1Char('&')).isEmpty())
            << w->metaObject()->className() << " " << w->objectName().toStdString() << " has no name";
    }
    EXPECT_TRUE(dialog.PdfPathEdit()->text().endsWith(QStringLiteral("/Our class cards.pdf"))) << "the file is named after the set";
    EXPECT_EQ(QApplication::focusWidget(), dialog.SizeBox()) << "the card size has the focus first";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down); // 5 cm to 6 cm
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), dialog.BacksBox());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), dialog.PrinterButton());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_TRUE(dialog.PdfButton()->isChecked()) << "the arrow chooses the PDF file";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), dialog.PdfPathEdit());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), PdfPath());
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("lblPages"))->text(), QStringLiteral("6 pages of A4"));
    EXPECT_EQ(dialog.Buttons()->button(QDialogButtonBox::Ok)->accessibleDescription(), QStringLiteral("6 pages of A4"))
        << "a screen reader hears the pages with the Print button";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(ended.count(), 1) << "the Return key printed";
    EXPECT_EQ(ended.at(0).at(0).value<PrintOutcome>(), PrintOutcome::Printed);
    EXPECT_EQ(Pages(40).size(), 6u) << "26 cards of 6 cm on three pages, each with its backs";
    EXPECT_EQ(Printing()->LastChoices().Sheet.CardCm, 6);
    EXPECT_TRUE(Printing()->LastChoices().Sheet.Backs);
}

// On a printer the same sheets go through Qt's print dialog; declining it prints nothing.
TEST_F(PrintCards, APrinterGetsTheSameSheetsThroughThePrintDialog) {
    const OwnSet set = MakeSet(13);
    PlayTheSet();
    PrintChoices c;
    c.Sheet = {6, false};
    Printing()->AskPrinter = [](QPrinter&) { return false; };
    EXPECT_EQ(Printing()->Print(c), PrintOutcome::Cancelled) << "the print dialog was declined";
    Printing()->AskPrinter = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(PdfPath());
        printer.setPageSize(QPageSize(QPageSize::A4));
        return true;
    };
    ASSERT_EQ(Printing()->Print(c), PrintOutcome::Printed);
    const std::vector<QImage> pages = Pages(40);
    EXPECT_EQ(pages.size(), 3u) << "26 cards of 6 cm on A4";
    EXPECT_TRUE(Words().isEmpty()) << "a set of photos has no words";
}

// Print Cards… stands in the Images menu, after the image sets.
TEST_F(PrintCards, TheItemIsInTheImagesMenu) {
    Open();
    EXPECT_TRUE(h.A().Menu(10)->actions().contains(Printing()->PrintItem()));
    EXPECT_EQ(Printing()->PrintItem()->text(), QStringLiteral("Print Cards…"));
}

// Stop on the progress bar ends the printing and leaves no half-written file.
TEST_F(PrintCards, StoppingLeavesNoFile) {
    MakeSet(40);
    PlayTheSet();
    Printing()->SetProgressDelay(0);
    QTimer stopper;
    int seen = 0;
    QObject::connect(&stopper, &QTimer::timeout, [&] {
        if (auto* progress = h.A().findChild<QProgressDialog*>(QStringLiteral("dlgPrintProgress")); progress && progress->value() >= 3) {
            ++seen;
            progress->cancel();
        }
    });
    stopper.start(0);
    EXPECT_EQ(PrintPdf(4, true), PrintOutcome::Cancelled);
    EXPECT_GT(seen, 0) << "the progress bar was up";
    EXPECT_FALSE(QFile::exists(PdfPath())) << "no half-written PDF is left";
}

// A file that cannot be written says so.
TEST_F(PrintCards, AFileThatCannotBeWrittenSaysSo) {
    Open();
    PrintChoices c;
    c.ToPdf = true;
    c.PdfPath = QDir(Out.path()).filePath(QStringLiteral("no such folder/cards.pdf"));
    EXPECT_EQ(Printing()->Print(c), PrintOutcome::Failed);
    const frmHelp* notice = h.A().HelpWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return notice && notice->isVisible(); }, 2000));
}

} // namespace
