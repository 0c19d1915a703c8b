/*
 * Builds the name shown for a voice from its language tags and its own description.
 * voiceDisplayName lowers the tags, then treats a pair of tags as an automatic reading and
 * anything else as a single language. Single languages go through languageName, which settles the
 * Cantonese case before it turns to the table. An unknown tag comes back as an empty name, and the
 * caller then falls back to the tag or the description.
 */
#include "VoiceNames.h"

#include <QHash>
#include <SpTokens.h>

namespace reader {

namespace {
// The engine's language tags, lower case.
const QHash<QString, QString> &languageNames()
{
    // Built once, on the first call, and shared afterwards. Lookups are exact: a regional tag that
    // is not listed does not fall back to its base language, so each variant needs its own entry.
    // Keys must be lower case, or the lowered tags never match them.
    static const QHash<QString, QString> names = {
        { "af", "南非荷兰语" }, { "am", "阿姆哈拉语" }, { "an", "阿拉贡语" }, { "ar", "阿拉伯语" },
        { "as", "阿萨姆语" }, { "az", "阿塞拜疆语" }, { "ba", "巴什基尔语" }, { "be", "白俄罗斯语" },
        { "bg", "保加利亚语" }, { "bn", "孟加拉语" }, { "bpy", "比什努普莱利亚语" }, { "bs", "波斯尼亚语" },
        { "ca", "加泰罗尼亚语" }, { "chr-us-qaaa-x-west", "切罗基语" }, { "cmn", "普通话（英文字母读英语）" },
        { "cmn-latn-pinyin", "普通话（拼音）" }, { "cs", "捷克语" }, { "cv", "楚瓦什语" }, { "cy", "威尔士语" },
        { "da", "丹麦语" }, { "de", "德语" }, { "el", "希腊语" }, { "en-029", "英语（加勒比）" },
        { "en-gb", "英语（英国）" }, { "en-gb-scotland", "英语（苏格兰）" }, { "en-gb-x-gbclan", "英语（兰开斯特）" },
        { "en-gb-x-gbcwmd", "英语（西米德兰兹）" }, { "en-gb-x-rp", "英语（标准英音）" }, { "en-us", "英语（美国）" },
        { "en-us-nyc", "英语（美国纽约）" }, { "eo", "世界语" }, { "es", "西班牙语（西班牙）" },
        { "es-419", "西班牙语（拉丁美洲）" }, { "et", "爱沙尼亚语" }, { "eu", "巴斯克语" }, { "fa", "波斯语" },
        { "fa-latn", "波斯语（拉丁字母）" }, { "fi", "芬兰语" }, { "fr-be", "法语（比利时）" },
        { "fr-ch", "法语（瑞士）" }, { "fr-fr", "法语（法国）" }, { "ga", "爱尔兰语" }, { "gd", "苏格兰盖尔语" },
        { "gn", "瓜拉尼语" }, { "grc", "古希腊语" }, { "gu", "古吉拉特语" }, { "hak", "客家话" },
        { "haw", "夏威夷语" }, { "he", "希伯来语" }, { "hi", "印地语" }, { "hr", "克罗地亚语" },
        { "ht", "海地克里奥尔语" }, { "hu", "匈牙利语" }, { "hy", "亚美尼亚语（东部）" },
        { "hyw", "亚美尼亚语（西部）" }, { "ia", "国际语" }, { "id", "印度尼西亚语" }, { "io", "伊多语" },
        { "is", "冰岛语" }, { "it", "意大利语" }, { "ja", "日语" }, { "jbo", "逻辑语" }, { "ka", "格鲁吉亚语" },
        { "kk", "哈萨克语" }, { "kl", "格陵兰语" }, { "kn", "卡纳达语" }, { "ko", "韩语" }, { "kok", "孔卡尼语" },
        { "ku", "库尔德语" }, { "ky", "吉尔吉斯语" }, { "la", "拉丁语" }, { "lb", "卢森堡语" },
        { "lfn", "新共同语" }, { "lt", "立陶宛语" }, { "ltg", "拉特加莱语" }, { "lv", "拉脱维亚语" },
        { "mi", "毛利语" }, { "mk", "马其顿语" }, { "ml", "马拉雅拉姆语" }, { "mr", "马拉地语" },
        { "ms", "马来语" }, { "mt", "马耳他语" }, { "my", "缅甸语" }, { "nb", "挪威语（书面挪威语）" },
        { "nci", "古典纳瓦特尔语" }, { "ne", "尼泊尔语" }, { "nl", "荷兰语" }, { "nog", "诺盖语" },
        { "om", "奥罗莫语" }, { "or", "奥里亚语" }, { "pa", "旁遮普语" }, { "pap", "帕皮阿门托语" },
        { "piqd", "克林贡语" }, { "pl", "波兰语" }, { "pt", "葡萄牙语（葡萄牙）" }, { "pt-br", "葡萄牙语（巴西）" },
        { "py", "Pyash 语" }, { "qdb", "Belta 语" }, { "qu", "克丘亚语" }, { "quc", "基切语" }, { "qya", "昆雅语" },
        { "ro", "罗马尼亚语" }, { "ru", "俄语" }, { "ru-lv", "俄语（拉脱维亚）" }, { "sd", "信德语" },
        { "shn", "掸语" }, { "si", "僧伽罗语" }, { "sjn", "辛达林语" }, { "sk", "斯洛伐克语" },
        { "sl", "斯洛文尼亚语" }, { "smj", "律勒萨米语" }, { "sq", "阿尔巴尼亚语" }, { "sr", "塞尔维亚语" },
        { "sv", "瑞典语" }, { "sw", "斯瓦希里语" }, { "ta", "泰米尔语" }, { "te", "泰卢固语" }, { "th", "泰语" },
        { "tk", "土库曼语" }, { "tn", "茨瓦纳语" }, { "tr", "土耳其语" }, { "tt", "鞑靼语" }, { "ug", "维吾尔语" },
        { "uk", "乌克兰语" }, { "ur", "乌尔都语" }, { "uz", "乌兹别克语" }, { "vi", "越南语（北部）" },
        { "vi-vn-x-central", "越南语（中部）" }, { "vi-vn-x-south", "越南语（南部）" }, { "yue", "粤语" },
    };
    return names;
}

// The Cantonese voices share a tag; the engine's name tells them apart.
QString languageName(const QString &language, const QString &engineName)
{
    // Must come before the table, whose "yue" entry would give both voices the same name. The
    // match on the engine's name is case-sensitive.
    if (language == u"yue" && engineName.contains(u"Jyutping"))
        return QStringLiteral("粤语（粤拼）");
    return languageNames().value(language);
}
} // namespace

QString voiceDisplayName(const platform::SpObjectToken &voice)
{
    // Splitting text without a semicolon, even an empty one, still gives one entry, so
    // languages.first() below has something to return.
    const QStringList languages = voice.GetAttribute(QStringLiteral("Language")).toLower().split(u';');
    // Exactly two tags mark an automatic reading. The first is taken to be Chinese without a look
    // at it; three or more tags are named by the first alone.
    if (languages.size() == 2) {
        // "en-us" gets the short name here, as the table's would add the country. "cmn;fr-fr"
        // becomes "自动（中文 / 法语（法国））", and a second tag the table lacks is shown as it is, in lower
        // case.
        const QString english = languages.at(1) == u"en-us" ? QStringLiteral("英文") : languageNames().value(languages.at(1));
        return QStringLiteral("自动（中文 / %1）").arg(english.isEmpty() ? languages.at(1) : english);
    }
    const QString name = languageName(languages.first(), voice.GetDescription());
    return name.isEmpty() ? voice.GetDescription() : name + u' ' + voice.GetDescription();
}

} // namespace reader
