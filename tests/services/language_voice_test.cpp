// The game's own voice in the languages besides English, from the installed language voice module:
// each text is said whole, at a length that fits what it says, and a language without a voice
// gives none rather than another language's.
#include "services/languagevoicemodule.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

double Seconds(const SpokenSamples& s) { return s.rate > 0 ? double(s.samples.size()) / s.rate : 0; }

int Peak(const SpokenSamples& s) {
    int peak = 0;
    for (const int16_t v : s.samples) peak = std::max(peak, std::abs(int(v)));
    return peak;
}

LanguageVoiceModule* Module() { return LoadLanguageVoiceModule(QCoreApplication::applicationDirPath()); }

TEST(LanguageVoice, EachLanguageSaysItsTextsWhole) {
    ASSERT_NE(Module(), nullptr) << "the language voice module was not found";
    const struct {
        const char* language;
        const char* shortText;
        const char* longText;  // the short text and more: said longer
    } cases[] = {
        {"de", "Äpfel", "Äpfel und Bären, Ünal ist dran"},
        {"fr", "Bravo !", "Bravo ! Trouve les paires, Éloïse"},
        {"es", "¡Muy bien!", "¡Muy bien! Encuentra las parejas, Begoña"},
        {"pt-BR", "Muito bem!", "Muito bem! Encontre os pares, João"},
        {"ru", "Молодец!", "Молодец! Найди пары, Маша"},
        {"ar", "أحسنت", "أحسنت! ابحث عن الأزواج يا ليلى"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        std::unique_ptr<TextVoice> voice(Module()->MakeVoice(QString::fromLatin1(c.language)));
        ASSERT_NE(voice, nullptr) << "no voice for the language";
        const SpokenSamples shortSaid = voice->Speak(QByteArray(c.shortText));
        const SpokenSamples longSaid = voice->Speak(QByteArray(c.longText));
        ASSERT_GT(shortSaid.rate, 0);
        EXPECT_GT(Seconds(shortSaid), 0.3) << "the short text was not said whole";
        EXPECT_GT(Seconds(longSaid), Seconds(shortSaid) + 0.8) << "the longer text was not said whole";
        EXPECT_LT(Seconds(longSaid), 12.0);
        EXPECT_GT(Peak(longSaid), 3000) << "said too quietly to be heard";
    }
}

TEST(LanguageVoice, ALanguageWithoutAVoiceGivesNoneAndEnglishIsLeftToTheGamesOwnVoice) {
    ASSERT_NE(Module(), nullptr);
    for (const char* language : {"xx", "", "en", "en-GB"}) {
        SCOPED_TRACE(language);
        std::unique_ptr<TextVoice> voice(Module()->MakeVoice(QString::fromLatin1(language)));
        EXPECT_EQ(voice, nullptr);
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
