// Prints a page of cards into a PDF and draws its first page to a PNG with pdftoppm, for README's
// picture: built-in pictures beside their words, a letter beside its thing, a numeral beside its
// squares and a sound card. Run by hand: printing_picture docs/screens/printed-cards.png
#include "assets/catalogue.h"
#include "printing/cardsheet.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: printing_picture OUT.png\n");
        return 2;
    }
    const auto picture = [](const char* name) {
        PrintedCard card;
        card.Picture = [n = QString::fromLatin1(name)](int) { return LoadAssetPicture(n); };
        return card;
    };
    const auto word = [](const char* text, PrintedCard::Kind kind = PrintedCard::Kind::Word) {
        PrintedCard card;
        card.Face = kind;
        card.Text = QString::fromUtf8(text);
        return card;
    };
    const std::vector<PrintedCard> cards{
        picture("pic21"),  word("bear"),  picture("pic24"), word("elephant"),
        picture("pic101"), picture("pic11"), picture("pic305"), picture("pic306"),
        word("Grandma sings", PrintedCard::Kind::Sound), word("Grandma sings", PrintedCard::Kind::Sound),
        picture("pic43"),  word("cat"),
    };
    QTemporaryDir dir;
    const QString pdf = QDir(dir.path()).filePath(QStringLiteral("cards.pdf"));
    if (PrintCardsToPdf(pdf, QStringLiteral("Cards"), cards, {6, false}, {}) != PrintOutcome::Printed) return 1;
    QString out = QString::fromLocal8Bit(argv[1]);
    if (out.endsWith(QLatin1String(".png"))) out.chop(4);
    QProcess pdftoppm;
    pdftoppm.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-png"),
                                                QStringLiteral("-singlefile"), pdf, out});
    return pdftoppm.waitForFinished(60000) && pdftoppm.exitCode() == 0 ? 0 : 1;
}
