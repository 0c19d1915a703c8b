/*
 * Builds the list of voices offered for speech and works out which engine voice reads which part
 * of a text. makeList puts combined Chinese and English entries, whose ids are an engine id behind
 * "auto/", ahead of the engine's voices, then moves the one chosen through the environment to the
 * front. The list is built on the first call of listedVoices and kept, while languageVoicesOf asks
 * the engine again and cuts the prefix to get from a combined entry back to its two engine voices.
 */
#include "VoiceList.h"

#include "Espeak.h"

#include <QDebug>
#include <algorithm>

namespace platform {

namespace {
const QString AutomaticPrefix = QStringLiteral("auto/");
// The engine's Mandarin that reads Han characters right, and the one that does not.
const QString MandarinLanguage = QStringLiteral("cmn-latn-pinyin");
const QString MandarinAsEnglishLanguage = QStringLiteral("cmn");
const QString AmericanEnglish = QStringLiteral("en-us");
const QString BritishEnglish = QStringLiteral("en-gb");

QString languageOf(const SpObjectToken &voice)
{
    return voice.GetAttribute(QStringLiteral("Language"));
}

// The result points into the list passed in, so it is valid only while that list lives unchanged;
// callers here keep the list in a local beside it.
const SpObjectToken *engineVoice(const QList<SpObjectToken> &voices, const QString &language)
{
    for (const SpObjectToken &voice : voices) {
        if (languageOf(voice) == language)
            return &voice;
    }
    return nullptr;
}

// English voices of the engine's own (not those that need another synthesiser): American, then
// British, then the rest in the engine's order.
QList<SpObjectToken> englishVoices(const QList<SpObjectToken> &voices)
{
    QList<SpObjectToken> english;
    for (const SpObjectToken &voice : voices) {
        const QString language = languageOf(voice);
        if ((language == u"en" || language.startsWith(u"en-")) && voice.Id().startsWith(u"gmw/"))
            english.append(voice);
    }
    const auto rank = [](const SpObjectToken &voice) {
        const QString language = languageOf(voice);
        return language == AmericanEnglish ? 0 : language == BritishEnglish ? 1 : 2;
    };
    // A stable sort keeps the engine's order among voices of equal rank.
    std::stable_sort(english.begin(), english.end(),
        [&](const SpObjectToken &a, const SpObjectToken &b) { return rank(a) < rank(b); });
    return english;
}

QList<SpObjectToken> automaticVoices(const QList<SpObjectToken> &engine)
{
    const SpObjectToken *mandarin = engineVoice(engine, MandarinLanguage);
    // Without that Mandarin voice there is nothing to pair, and makeList is left with the engine's
    // voices alone.
    if (!mandarin)
        return {};
    QList<SpObjectToken> automatic;
    for (const SpObjectToken &english : englishVoices(engine)) {
        automatic.append(SpObjectToken(AutomaticPrefix + english.Id(),
            QStringLiteral("Automatic (Chinese, %1)").arg(english.GetDescription()),
            MandarinLanguage + u';' + languageOf(english)));
    }
    return automatic;
}

bool isWanted(const SpObjectToken &voice, const QString &wanted)
{
    // A combined entry answers only to its full id. These entries come first, so matching the last
    // part as well would let "en-us" pick auto/gmw/en-us before the plain gmw/en-us.
    if (voice.Id().startsWith(AutomaticPrefix))
        return voice.Id().compare(wanted, Qt::CaseInsensitive) == 0;
    const QString file = voice.Id().section(QLatin1Char('/'), -1);
    return voice.Id().compare(wanted, Qt::CaseInsensitive) == 0
        || file.compare(wanted, Qt::CaseInsensitive) == 0
        || languageOf(voice).compare(wanted, Qt::CaseInsensitive) == 0 || voice.GetDescription() == wanted;
}

QList<SpObjectToken> makeList()
{
    const QList<SpObjectToken> engine = espeak::voices();
    QList<SpObjectToken> voices = automaticVoices(engine) + engine;
    const QString wanted = qEnvironmentVariable("SPEAKDESK_DEFAULT_VOICE");
    if (wanted.isEmpty() || wanted.compare(u"auto", Qt::CaseInsensitive) == 0)
        return voices;
    for (qsizetype i = 0; i < voices.size(); ++i) {
        if (isWanted(voices.at(i), wanted)) {
            voices.move(i, 0);
            return voices;
        }
    }
    qWarning("Speech: no voice matches SPEAKDESK_DEFAULT_VOICE=%s; the engine's order is kept.",
        qUtf8Printable(wanted));
    return voices;
}
} // namespace

QList<SpObjectToken> listedVoices()
{
    static const QList<SpObjectToken> list = makeList();
    return list;
}

LanguageVoices languageVoicesOf(const SpObjectToken &voice)
{
    const QList<SpObjectToken> engine = espeak::voices();
    const SpObjectToken *mandarin = engineVoice(engine, MandarinLanguage);
    if (!mandarin)
        return {};
    // Cutting the prefix restores the engine id: "auto/gmw/en" gives "gmw/en".
    if (voice.Id().startsWith(AutomaticPrefix))
        return { mandarin->Id().toUtf8(), voice.Id().mid(AutomaticPrefix.size()).toUtf8() };
    if (languageOf(voice) == MandarinAsEnglishLanguage)
        return { mandarin->Id().toUtf8(), voice.Id().toUtf8() };
    // An empty Chinese id makes splits() false, so one voice reads everything.
    return {};
}

bool speaksChinese(const SpObjectToken &voice)
{
    const QString language = languageOf(voice);
    return language.startsWith(u"cmn") || language.startsWith(u"yue") || language.startsWith(u"hak");
}

} // namespace platform
