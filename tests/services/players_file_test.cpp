// The players in a real settings file: written after the game's own keys in the same update,
// which keeps every older line byte for byte, and read back through the file's reader.
#include "model/playerssettings.h"
#include "services/settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

Players ReadFrom(const Settings& file) {
    return ReadPlayers([&](const QString& key) { return file.ReadSetting(key); });
}

Players Table() {
    return *Players::Make(
        {{QStringLiteral("Maya"), QStringLiteral("Red"), QStringLiteral("PIC43"), std::nullopt},
         {QStringLiteral("Zoë 小明"), QStringLiteral("Blue"), QStringLiteral("PIC21"), std::nullopt},
         Players::DefaultComputer()});
}

TEST(PlayersFile, ThePlayersFollowTheOlderKeysAndReadBack) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("Twindle.ini"));
    const QByteArray older = "; kept by hand\r\n[Game Settings]\r\nImage=4\r\nLevel = 2\r\nSound=False\r\n";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(older);
    }
    const Settings settings(path);
    EXPECT_EQ(ReadFrom(settings), Players()) << "a file from before the players reads as one player";

    std::vector<std::pair<QString, QString>> save{{QStringLiteral("Image"), QStringLiteral("4")},
                                                  {QStringLiteral("Level"), QStringLiteral("2")},
                                                  {QStringLiteral("Sound"), QStringLiteral("False")}};
    const auto players = PlayersSettings(Table());
    save.insert(save.end(), players.begin(), players.end());
    settings.WriteSettings(save);

    const QByteArray written = Contents(path);
    ASSERT_TRUE(written.startsWith(older)) << "every older line stays as it was:\n" << written.toStdString();
    EXPECT_TRUE(written.sliced(older.size()).startsWith("Players=3\r\nPlayer1Name=Maya\r\n"))
        << written.toStdString();
    EXPECT_EQ(ReadFrom(settings), Table());

    // Back to one player: the other seats' keys leave the file in the same update, and every
    // other line stays byte for byte.
    settings.WriteSettings(PlayersSettings(Players()), PlayersKeysGone(Players()));
    EXPECT_EQ(ReadFrom(settings), Players());
    EXPECT_EQ(Contents(path), older + "Players=1\r\nPlayer1Name=Player 1\r\nPlayer1Colour=Blue\r\n"
                                      "Player1Picture=PIC43\r\nPlayer1Computer=No\r\n");
}

} // namespace
