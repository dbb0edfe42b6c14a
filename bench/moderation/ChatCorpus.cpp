/*
 * Draws all the benchmark data from one seeded generator: characters are ranked by frequency, a
 * rank is picked with a weight that falls with its position, and the picked characters become list
 * words and chat lines. The words are made first, because about one line in twenty ends with one
 * of them. The draws share one generator in program order, so adding, removing or reordering one
 * can change everything generated after it.
 */
#include "ChatCorpus.h"

#include <iconv.h>

#include <cmath>
#include <random>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "moderation/TraditionalToSimplifiedTable.h"
#include "moderation/Utf16Codec.h"

namespace halvor::bench {
namespace {

// The most frequent characters of modern Chinese text, most frequent first.
const char16_t* const TopCharacters =
    u"的一是不了在人有我他这个们中来上大为和国地到以说时要就出会可也你对生能而子那得于着下自之年过发后作里用道行所"
    u"然家种事成方多经么去法学如都同现当没动面起看定天分还进好小部其些主样理心她本前开但因只从想实日军者意无力它与长"
    u"把机十民第公此已工使情明性知全三又关点正业外将两高间由问很最重并物手应战向头文体政美相见被利什二等产或新己制身"
    u"果加西斯月话合回特代内信表化老给世位次度门任常先海通教儿原东声提立及比员解水名真论处走义各入几口认条平系气题"
    u"活尔更别打女变四神总何电数安少报才结反受目太量再感建务做接必场件计管期市直德资命山金指克许统区保至队形社便空"
    u"决治展马科司五基眼书非则听白却界达光放强即像难且权思王象完设式色路记南品住告类求据程北边死张该交规万取拉格望"
    u"觉术领共确传师观清今切院让识候带导争运笑飞风步改收根干造言联持组每济车亲极林服快办议往元英士证近失转夫令准布"
    u"始怎呢存未远叫台单影具罗字爱击流备兵连调深商算质团集百需价花党华城石级整府离况亚请技际约示复病息究线似官火断"
    u"精满支视消越器容照须九增研写称企八功吗包片史委乎查轻易早曾除农找装广显吧阿李标谈吃图念六引历首医局突专费号尽"
    u"另周较注语仅考落青随选列武红响虽推势参希古众构房半节土投某案黑维革划敢";

// Simplified characters of GB 2312 level 1 (the 3,755 common ones), through the C library's converter.
std::u16string CommonCharacters() {
    iconv_t cd = iconv_open("UTF-16LE", "GB2312");
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no GB2312 converter");
    std::u16string out;
    // 40 rows of 94 columns make 3,760 byte pairs; the few without a character fail to convert and
    // are skipped, which leaves the 3,755.
    for (int row = 0xB0; row <= 0xD7; ++row) {
        for (int col = 0xA1; col <= 0xFE; ++col) {
            char in[2] = {static_cast<char>(row), static_cast<char>(col)};
            char buffer[4];
            char* src = in;
            char* dst = buffer;
            std::size_t inLeft = 2, outLeft = 4;
            // Two bytes left of the four mean that exactly one UTF-16 unit was written. It is put
            // together low byte first: B0 A1 converts to 4A 55, which is U+554A.
            if (iconv(cd, &src, &inLeft, &dst, &outLeft) != static_cast<std::size_t>(-1) && outLeft == 2)
                out.push_back(static_cast<char16_t>(static_cast<unsigned char>(buffer[0]) |
                                                    (static_cast<unsigned char>(buffer[1]) << 8)));
        }
    }
    iconv_close(cd);
    return out;
}

// Ranked characters: the frequency list first, then the rest of the common set.
std::u16string RankedCharacters() {
    std::u16string ranked;
    // Keeps one rank per character, so those of the frequency list are not added again from the
    // common set.
    std::unordered_set<char16_t> seen;
    for (const char16_t* p = TopCharacters; *p; ++p)
        if (seen.insert(*p).second) ranked.push_back(*p);
    for (char16_t c : CommonCharacters())
        if (seen.insert(c).second) ranked.push_back(c);
    return ranked;
}

std::discrete_distribution<std::size_t> RankDistribution(std::size_t count, double exponent) {
    std::vector<double> weights(count);
    // Rank r weighs 1 / (r + 1)^exponent, and the distribution normalises the sum. With exponent 1
    // the tenth character weighs 0.1 against 1 for the first; with 0.5 it weighs about 0.32, so
    // rare characters come up more often.
    for (std::size_t r = 0; r < count; ++r) weights[r] = std::pow(1.0 / double(r + 1), exponent);
    return std::discrete_distribution<std::size_t>(weights.begin(), weights.end());
}

const char* const LatinWords[] = {"gg", "ok", "lol", "boss", "team", "buff", "nerf",  "afk", "pvp", "Alex", "VIP",
                                  "QQ", "wx", "666", "2333", "Lv99", "noob", "carry", "MVP", "hi",  "thx",  "plz"};
const char* const Punctuation[] = {"，", "。", "！", "？", "、", "~", "!", "?", ",", ".", " ", "…", "：", "“", "”"};
const char* const Emoji[] = {"😀", "👍", "😂", "🔥", "☆"};

} // namespace

ChatCorpus MakeChatCorpus(std::size_t targetBytes, std::size_t wordCount, std::uint32_t seed) {
    std::mt19937 rng(seed);
    const std::u16string ranked = RankedCharacters();
    auto textRank = RankDistribution(ranked.size(), 1.0);
    // Word lists lean on rarer characters than chat does.
    auto wordRank = RankDistribution(ranked.size(), 0.5);
    auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
    // Gives 0 to n - 1; n must be at least 1, as it is the divisor.
    auto below = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };

    // A traditional form for some simplified characters, to exercise the folding.
    std::unordered_map<char16_t, char16_t> traditional;
    for (std::size_t i = 0; i < TraditionalToSimplifiedTable::Size; ++i) {
        const char16_t t = static_cast<char16_t>(TraditionalToSimplifiedTable::First + i);
        const char16_t s = TraditionalToSimplifiedTable::Entries[i];
        // Characters that map to themselves are left out. Where several traditional forms share a
        // simplified one, emplace keeps the first, which is the one with the lowest code.
        if (s != t) traditional.emplace(s, t);
    }

    ChatCorpus corpus;
    std::unordered_set<std::string> distinct;
    // Counts accepted words, so a duplicate is drawn again and does not shorten the list.
    while (corpus.words.size() < wordCount) {
        std::string word;
        if (chance(0.12)) {
            const std::size_t length = 3 + below(6);
            for (std::size_t k = 0; k < length; ++k) word.push_back(static_cast<char>('a' + below(26)));
        } else {
            std::u16string w;
            const std::size_t length = 2 + below(3);
            for (std::size_t k = 0; k < length; ++k) w.push_back(ranked[wordRank(rng)]);
            word = Utf16Codec::ToUtf8(w);
        }
        if (distinct.insert(word).second) corpus.words.push_back(word);
    }

    while (corpus.bytes < targetBytes) {
        const std::size_t segments = 1 + below(6);
        std::string utf8;
        for (std::size_t s = 0; s < segments; ++s) {
            // One draw picks the segment: 62% Chinese phrases, 18% Latin words, 17% punctuation
            // and 3% emoji. A draw of 0.70, for example, gives a Latin word.
            const double kind = std::uniform_real_distribution<double>(0, 1)(rng);
            if (kind < 0.62) {
                std::u16string phrase;
                const std::size_t length = 2 + below(9);
                for (std::size_t k = 0; k < length; ++k) {
                    char16_t c = ranked[textRank(rng)];
                    if (chance(0.04)) {
                        auto it = traditional.find(c);
                        if (it != traditional.end()) c = it->second;
                    }
                    phrase.push_back(c);
                }
                utf8 += Utf16Codec::ToUtf8(phrase);
            } else if (kind < 0.80) {
                // About half of the Latin words touch the text before them, so the filter also
                // meets words without a separator.
                if (!utf8.empty() && chance(0.5)) utf8 += ' ';
                utf8 += LatinWords[below(std::size(LatinWords))];
            } else if (kind < 0.97) {
                utf8 += Punctuation[below(std::size(Punctuation))];
            } else {
                utf8 += Emoji[below(std::size(Emoji))];
            }
        }
        if (chance(0.05)) utf8 += corpus.words[below(corpus.words.size())]; // someone says a listed word
        // The extra byte is the line break that the benchmark puts after each line, so the total
        // equals the size of the joined text. The last line may carry it past the target.
        corpus.bytes += utf8.size() + 1;
        corpus.lines.push_back(std::move(utf8));
    }
    return corpus;
}

} // namespace halvor::bench
