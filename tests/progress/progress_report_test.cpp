// The Progress window's report as a parent prints it, read back from its PDF as poppler draws
// and reads it (pdftoppm, pdftotext): each child's summary, charts with their lines in their places,
// and the table's rows over as many pages as it takes; and every child's games as one spreadsheet.
#include "progress/datechart.h"
#include "progress/gamestablemodel.h"
#include "progress/progressreport.h"
#include "progress/progresswindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

const QDateTime Now(QDate(2027, 1, 13), QTime(15, 0), QTimeZone::utc());

GameRecord Game(const QString& player, const QString& set, QDate day, int level, int pairs, int tiles) {
    GameRecord g;
    g.ended = QDateTime(day, QTime(9, 0), QTimeZone::utc());
    g.player = player;
    g.imageSet = set;
    g.level = level;
    g.strategy = 1;
    g.pairs = pairs;
    g.tilesTurned = tiles;
    g.seconds = 40;
    return g;
}

// The words of a PDF, one page or all, with every run of spaces and line breaks made one space.
QString TextOf(const QString& pdf, int page = 0) {
    QStringList args;
    if (page > 0) args << "-f" << QString::number(page) << "-l" << QString::number(page);
    QProcess p;
    p.start("pdftotext", args << "-layout" << pdf << "-");
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext (poppler-utils) could not read " << pdf.toStdString() << ": " << p.errorString().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

// The pages as pictures, at `dpi`.
std::vector<QImage> PagesOf(const QString& pdf, const QString& dir, int dpi) {
    QProcess p;
    p.start("pdftoppm", {"-r", QString::number(dpi), "-png", pdf, QDir(dir).filePath("page")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftoppm (poppler-utils) could not draw " << pdf.toStdString() << ": " << p.errorString().toStdString();
        return {};
    }
    std::vector<QImage> pages;
    for (const QString& name : QDir(dir).entryList({"page-*.png"}, QDir::Files, QDir::Name))
        pages.push_back(QImage(QDir(dir).filePath(name)));
    return pages;
}

// The share of a page's area that is ink, and that is the first level's blue.
struct Ink {
    double any = 0, blue = 0;
};
Ink InkIn(const QImage& page, const QRectF& share) {
    const QRect r(int(share.x() * page.width()), int(share.y() * page.height()), int(share.width() * page.width()),
                  int(share.height() * page.height()));
    int inked = 0, blue = 0, all = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = page.pixelColor(x, y);
            ++all;
            if (c.lightness() < 200) ++inked;
            if (c.blue() > c.red() + 60) ++blue;
        }
    return {all ? double(inked) / all : 0, all ? double(blue) / all : 0};
}

class ProgressReport : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        record.emplace(dir.filePath("progress.sqlite"));
        // Ana's Alphabet every day of two months, three tiles a pair this month and four the month
        // before; two games of Math this month; Ben's three this month and one the month before.
        for (QDate day(2026, 11, 13); day <= Now.date(); day = day.addDays(1))
            record->Record(Game("Ana", "alphabet", day, 1, 6, day >= QDate(2026, 12, 14) ? 18 : 24));
        record->Record(Game("Ana", "math", QDate(2027, 1, 10), 2, 8, 20));
        record->Record(Game("Ana", "math", QDate(2027, 1, 11), 2, 8, 20));
        for (int d : {5, 6, 7}) record->Record(Game("Ben", "alphabet", QDate(2027, 1, d), 1, 6, 12));
        record->Record(Game("Ben", "alphabet", QDate(2026, 12, 1), 1, 6, 18));
        ASSERT_TRUE(record->WaitForWrites(std::chrono::seconds(20)));
    }
    std::unique_ptr<ProgressWindow> Window() {
        auto window = std::make_unique<ProgressWindow>(*record);
        window->Now = [] { return Now; };
        window->show();
        EXPECT_TRUE(window->Show("Ana", "alphabet", false));
        window->ChooseDates({DateSpan::LastMonth});
        return window;
    }
    QTemporaryDir dir;
    std::optional<ProgressRecord> record;
};

TEST_F(ProgressReport, EveryChildsReportHoldsTheirSummaryChartsAndTableOverTheDatesChosen) {
    auto window = Window();
    QStringList asked;
    window->ChooseEveryone = [&](const QString& what) {
        asked << what;
        return true;
    };
    const QString pdf = dir.filePath("report.pdf");
    window->ChooseReportFile = [&] { return pdf; };
    window->MakeReport();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->IsReporting(); }, 20000));
    EXPECT_EQ(asked, QStringList{"Report"}) << "with two children, the parent is asked whose games";

    const QString text = TextOf(pdf);
    for (const char* line :
         {"Ana, Alphabet, Level One: 31 games this month, about 3.0 tiles per pair, down from 4.0 last month",
          "Ana, Math, Level Two: 2 games this month, about 2.5 tiles per pair",
          "Ben, Alphabet, Level One: 3 games this month, about 2.0 tiles per pair, down from 3.0 last month",
          "Games of the last month, 14/12/2026 to 13/01/2027; made on 13/01/2027"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << "the report does not say: " << line << "\n" << text.toStdString();
    // Each part's table, newest first, the rows of the range and no other.
    for (const char* row : {"2027-01-13 09:00:00 Alphabet No One Direct Match No 6 18 40",
                            "2026-12-14 09:00:00 Alphabet No One Direct Match No 6 18 40",
                            "2027-01-11 09:00:00 Math No Two Direct Match No 8 20 40",
                            "2027-01-07 09:00:00 Alphabet No One Direct Match No 6 12 40"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(row))) << "no table row " << row;
    EXPECT_FALSE(text.contains("2026-12-13 09:00:00")) << "a game of the month before is in the table";
    EXPECT_FALSE(text.contains("2026-12-01 09:00:00")) << "a game of the month before is in the table";

    // Drawn as pages: each part begins a page of its own, Ana's long table goes on over the next.
    QTemporaryDir pictures;
    const std::vector<QImage> pages = PagesOf(pdf, pictures.path(), 40);
    ASSERT_GE(pages.size(), 4u) << "three parts, one of them over two pages";
    EXPECT_TRUE(TextOf(pdf, 1).startsWith("Ana, Alphabet ")) << TextOf(pdf, 1).left(80).toStdString();
    EXPECT_TRUE(TextOf(pdf, 2).startsWith("Ana, Alphabet, continued")) << TextOf(pdf, 2).left(80).toStdString();
    EXPECT_TRUE(TextOf(pdf, int(pages.size())).startsWith("Ben, Alphabet ")) << TextOf(pdf, int(pages.size())).left(80).toStdString();
    EXPECT_LT(InkIn(pages[0], QRectF(0, 0.3, 0.035, 0.4)).any, 0.001) << "ink in the page's margin";

    // The charts of a part: ink where the report says it put them, the first level's blue among it.
    const ReportLayout layout = WriteReport(dir.filePath("again.pdf"),
                                            {ReportSection{"Ben", "Ben, Alphabet", record->Games("Ben", "alphabet", false)}},
                                            {DateSpan::LastMonth}, Now);
    ASSERT_EQ(layout.error, "");
    ASSERT_EQ(layout.charts.size(), 2u);
    QTemporaryDir again;
    const std::vector<QImage> benPages = PagesOf(dir.filePath("again.pdf"), again.path(), 60);
    ASSERT_EQ(benPages.size(), size_t(layout.pages));
    for (const auto& chart : layout.charts) {
        const Ink ink = InkIn(benPages[size_t(chart.page)], chart.where);
        EXPECT_GT(ink.any, 0.01) << "a chart with nothing drawn";
        EXPECT_GT(ink.blue, 0.0005) << "no line of Level One in the chart";
        // Below the charts the table begins, above them the summary: the chart stands in its own place.
        const QRectF below(chart.where.x(), chart.where.bottom() + 0.005, chart.where.width(), 0.005);
        EXPECT_LT(InkIn(benPages[size_t(chart.page)], below).blue, 0.0005);
    }
}

TEST_F(ProgressReport, TheReportOfTheChildShownHoldsHerAloneAndTheSpreadsheetOfEveryChildHoldsThemAll) {
    auto window = Window();
    window->ChooseEveryone = [](const QString&) { return false; };
    const QString pdf = dir.filePath("ana.pdf");
    window->ChooseReportFile = [&] { return pdf; };
    window->MakeReport();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->IsReporting(); }, 20000));
    const QString text = TextOf(pdf);
    EXPECT_TRUE(text.contains("Ana, Alphabet, Level One: 31 games this month")) << text.left(200).toStdString();
    EXPECT_FALSE(text.contains("Math")) << "another set than the one shown";
    EXPECT_FALSE(text.contains("Ben")) << "another child than the one shown";

    // Every child's games of the dates chosen, child by child, each one's newest first over all her
    // sets (on the same moment, in the order the sets are shown).
    window->ChooseDates({DateSpan::Between, QDate(2027, 1, 7), QDate(2027, 1, 11)});
    const QString csv = dir.filePath("everyone.csv");
    window->ChooseEveryone = [](const QString&) { return true; };
    window->ChooseCsvFile = [&] { return csv; };
    window->ExportCsv();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->IsReporting(); }, 20000));
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_EQ(bytes.toStdString(), QByteArray("\xEF\xBB\xBF"
                                      "Ended,Player,Image set,Own set,Level,Strategy,Scored,Pairs,Tiles turned,Seconds,Score,"
                                      "Verdict,Computer\r\n"
                                      "2027-01-11 09:00:00,Ana,Alphabet,No,One,Direct Match,No,6,18,40,,,\r\n"
                                      "2027-01-11 09:00:00,Ana,Math,No,Two,Direct Match,No,8,20,40,,,\r\n"
                                      "2027-01-10 09:00:00,Ana,Alphabet,No,One,Direct Match,No,6,18,40,,,\r\n"
                                      "2027-01-10 09:00:00,Ana,Math,No,Two,Direct Match,No,8,20,40,,,\r\n"
                                      "2027-01-09 09:00:00,Ana,Alphabet,No,One,Direct Match,No,6,18,40,,,\r\n"
                                      "2027-01-08 09:00:00,Ana,Alphabet,No,One,Direct Match,No,6,18,40,,,\r\n"
                                      "2027-01-07 09:00:00,Ana,Alphabet,No,One,Direct Match,No,6,18,40,,,\r\n"
                                      "2027-01-07 09:00:00,Ben,Alphabet,No,One,Direct Match,No,6,12,40,,,\r\n").toStdString());
}

// The progress bar's steps: each part is told as it begins, and a parent who cancels stops the
// work there, the report said not to be written.
TEST_F(ProgressReport, EachPartIsToldAsItIsWrittenAndCancellingStopsTheWork) {
    std::vector<ReportSection> sections;
    for (const char* child : {"Ana", "Ben", "Cleo"})
        sections.push_back({child, QStringLiteral("%1, Alphabet").arg(child), record->Games("Ana", "alphabet", false)});
    std::vector<std::pair<int, int>> told;
    const ReportLayout whole = WriteReport(dir.filePath("whole.pdf"), sections, {DateSpan::LastWeek}, Now, [&](int done, int total) {
        told.emplace_back(done, total);
        return true;
    });
    EXPECT_EQ(whole.error, "");
    EXPECT_EQ(whole.pages, 3);
    EXPECT_EQ(told, (std::vector<std::pair<int, int>>{{0, 3}, {1, 3}, {2, 3}, {3, 3}}));

    const ReportLayout stopped = WriteReport(dir.filePath("stopped.pdf"), sections, {DateSpan::LastWeek}, Now,
                                             [&](int done, int) { return done < 1; });
    EXPECT_EQ(stopped.error, StoppedReport);
    EXPECT_EQ(stopped.charts.size(), 2u) << "parts written after the cancel";
    EXPECT_FALSE(QFile::exists(dir.filePath("stopped.pdf"))) << "half a report is left behind";
}

// One child alone is not asked whose games: her report is written straight away. With
// TWINDLE_SCREENS_DIR set, its first page is also pictured there as report.png.
TEST_F(ProgressReport, OneChildIsNotAskedWhoseGamesAndHerFirstPageIsPictured) {
    ASSERT_TRUE(record->Forget("Ben"));
    auto window = Window();
    bool asked = false;
    window->ChooseEveryone = [&](const QString&) {
        asked = true;
        return true;
    };
    const QString pdf = dir.filePath("ana.pdf");
    window->ChooseReportFile = [&] { return pdf; };
    window->MakeReport();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->IsReporting(); }, 20000));
    EXPECT_FALSE(asked);
    EXPECT_TRUE(TextOf(pdf, 1).startsWith("Ana, Alphabet Games of the last month, 14/12/2026 to 13/01/2027; made on 13/01/2027 "
                                          "Ana, Alphabet, Level One: 31 games this month"))
        << TextOf(pdf, 1).left(200).toStdString();
    // Every game: the heading says so, and no period before is compared.
    window->ChooseDates({DateSpan::All});
    window->MakeReport();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->IsReporting(); }, 20000));
    EXPECT_TRUE(TextOf(pdf, 1).startsWith("Ana, Alphabet All games; made on 13/01/2027 Ana, Alphabet, Level One: 62 games in "
                                          "all, about 3.5 tiles per pair Tiles turned"))
        << TextOf(pdf, 1).left(200).toStdString();
    window->ChooseDates({DateSpan::LastMonth});
    window->MakeReport();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->IsReporting(); }, 20000));
}

// The picture for README: two months of a child at two levels, getting better by fits and starts,
// as the first page of her report over the last month; with TWINDLE_SCREENS_DIR set, saved there
// as report.png.
TEST(ProgressReportPicture, TwoMonthsOfAChildArePictured) {
    QTemporaryDir dir;
    ProgressRecord record(dir.filePath("progress.sqlite"));
    for (int day = 0; day < 62; ++day) {
        const QDate date = Now.date().addDays(day - 61);
        const double better = 1.0 - day / 80.0, wobble = ((day * 37) % 11 - 5) / 10.0;
        GameRecord one = Game("Maya", "alphabet", date, 1, 6, int(6 * (2.2 + 1.6 * better + 0.5 * wobble)));
        one.seconds = 25 + 2 * one.tilesTurned;
        record.Record(one);
        if (day % 3 == 0) {
            GameRecord two = Game("Maya", "alphabet", date, 2, 8, int(8 * (2.6 + 1.8 * better + 0.4 * wobble)));
            two.seconds = 30 + 2 * two.tilesTurned;
            record.Record(two);
        }
    }
    ASSERT_TRUE(record.WaitForWrites(std::chrono::seconds(20)));
    ProgressWindow window(record);
    window.Now = [] { return Now; };
    window.show();
    ASSERT_TRUE(window.Show("Maya", "alphabet", false));
    window.ChooseDates({DateSpan::LastMonth});
    const QString pdf = dir.filePath("maya.pdf");
    window.ChooseReportFile = [&] { return pdf; };
    window.MakeReport();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.IsReporting(); }, 20000));
    const QString first = TextOf(pdf, 1);
    EXPECT_TRUE(first.contains("Maya, Alphabet, Level One: 31 games this month, about ")) << first.left(300).toStdString();
    EXPECT_TRUE(first.contains(", down from ")) << first.left(300).toStdString();
    QTemporaryDir pictures;
    const auto pages = PagesOf(pdf, pictures.path(), 80);
    ASSERT_FALSE(pages.empty());
    const QString docs = qEnvironmentVariable("TWINDLE_SCREENS_DIR");
    if (!docs.isEmpty()) {
        QDir().mkpath(docs);
        EXPECT_TRUE(pages[0].save(QDir(docs).filePath("report.png")));
    }
}

} // namespace
