#include "moderation/IllegalWordsSearch.h"

#include <limits>
#include <stdexcept>
#include <unordered_set>

#include "moderation/TraditionalToSimplifiedTable.h"
#include "moderation/Utf16Codec.h"

namespace halvor {

const std::u16string_view IllegalWordsSearch::_skipList =
    u" \t\r\n"
    u"!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~"
    u"\u3000、。〃〈〉《》「」『』【】〔〕〖〗〘〙〚〛〜〝〞〟"
    u"！＂＃＄％＆＇（）＊＋，－．／：；＜＝＞？＠［＼］＾＿｀｛｜｝～"
    u"·‐–—―‖‘’“”•‥…‰′″※"
    u"ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩαβγδεζηθικλμνξοπρστυφχψω"
    u"ⅠⅡⅢⅣⅤⅥⅦⅧⅨⅩⅪⅫⅰⅱⅲⅳⅴⅵⅶⅷⅸⅹ"
    u"①②③④⑤⑥⑦⑧⑨⑩⑴⑵⑶⑷⑸⑹⑺⑻⑼⑽⒈⒉⒊⒋⒌⒍⒎⒏⒐⒑"
    u"±×÷∶∧∨∑∏∪∩∈∷√⊥∥∠⌒⊙∫∮≡≌≈∽∝≠≮≯≤≥∞∵∴°℃"
    u"¤¢£¥€￠￡￥"
    u"←↑→↓↔↖↗↘↙"
    u"■□▲△◆◇○◎●★☆"
    u"─━│┃┄┅┆┇┈┉┊┋┌┍┎┏┐┑┒┓└┕┖┗┘┙┚┛├┝┞┟┠┡┢┣┤┥┦┧┨┩┪┫┬┭┮┯┰┱┲┳┴┵┶┷┸┹┺┻┼┽┾┿╀╁╂╃╄╅╆╇╈╉╊╋";

namespace {

bool IsAsciiLetterOrDigit(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Per-position marks of a scan: the character took a transition, it is an ASCII letter or digit,
// and (for Replace) it lies inside an accepted match.
constexpr std::uint8_t Consumed = 1;
constexpr std::uint8_t AsciiAlnum = 2;
constexpr std::uint8_t Masked = 4;

// Per-thread scratch for queries, so that a query allocates nothing once the buffers have grown
// to the longest text seen.
struct ScanScratch {
    std::u16string text;
    std::vector<std::uint8_t> marks;
};
thread_local ScanScratch t_scratch;

// Where an accepted match of a word of `length` code units ending at `end` starts, or -1. Only
// characters that moved the automaton count towards the length, so skipped and repeated ones
// inside the match are stepped over. A match glued to ASCII letters or digits is refused.
int FindStart(const std::uint8_t* marks, int end, bool gluedAfter, std::int32_t length) {
    if (gluedAfter && (marks[end] & AsciiAlnum)) return -1;
    std::int32_t m = length;
    for (int j = end;; --j) {
        if (marks[j] & Consumed) --m;
        if (j == 0) return 0;
        if (m == 0) return (marks[j - 1] & AsciiAlnum) && (marks[j] & AsciiAlnum) ? -1 : j;
    }
}

// `text` with its masked code units replaced by `replaceChar`, built from the UTF-8 itself: unmasked
// well-formed runs are copied as they stand (decoding and encoding them again gives the same bytes)
// and an ill-formed sequence becomes U+FFFD, as the UTF-16 round trip makes it. None for the cases
// where surrogate pairing could join or split characters.
std::optional<std::string> MaskedCopy(std::string_view text, const std::uint8_t* marks, char16_t replaceChar) {
    if (replaceChar >= 0xD800 && replaceChar <= 0xDFFF) return std::nullopt;
    std::string mask;
    Utf16Codec::AppendCodePoint(replaceChar, mask);
    std::string out;
    out.reserve(text.size());
    std::size_t run = 0; // start of the bytes not yet written
    std::size_t k = 0;   // UTF-16 position of the code point at i
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80 && !(marks[k] & Masked)) { // plain ASCII
            ++i;
            ++k;
            continue;
        }
        const std::size_t at = i;
        const auto* b = reinterpret_cast<const unsigned char*>(text.data()) + i;
        // A well-formed E1..EC sequence (most of Chinese) is one BMP character other than U+FFFD.
        if (b[0] >= 0xE1 && b[0] <= 0xEC && text.size() - i >= 3 && (b[1] & 0xC0) == 0x80 && (b[2] & 0xC0) == 0x80 &&
            !(marks[k] & Masked)) {
            i += 3;
            ++k;
            continue;
        }
        const char32_t cp = Utf16Codec::DecodeCodePoint(text, i);
        const bool masked = marks[k] & Masked;
        if (cp >= 0x10000) {
            if (masked != ((marks[k + 1] & Masked) != 0)) return std::nullopt;
            k += 2;
        } else {
            ++k;
        }
        if (!masked && cp != 0xFFFD) continue;
        out.append(text, run, at - run);
        if (!masked) {
            Utf16Codec::AppendCodePoint(0xFFFD, out);
        } else {
            out += mask;
            if (cp >= 0x10000) out += mask; // both code units of the pair are masked
        }
        run = i;
    }
    out.append(text, run, std::string_view::npos);
    return out;
}

} // namespace

IllegalWordsSearch::IllegalWordsSearch() : _skipBitArray(DictSize, 0) {
    for (char16_t c : _skipList) _skipBitArray[c] = 1;
}

char16_t IllegalWordsSearch::ToSenseWord(char16_t c) const {
    if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 32);
    if (_useDBCcaseConverter) {
        if (c == 0x3000) return u' ';
        if (c >= 0xFF00 && c <= 0xFF5E) {
            const auto folded = static_cast<char16_t>(c - 0xFEE0);
            return c >= 0xFF21 && c <= 0xFF3A ? static_cast<char16_t>(folded + 32) : folded;
        }
    }
    if (_useSimplifiedChineseConverter) return TraditionalToSimplifiedTable::Convert(c);
    return c;
}

void IllegalWordsSearch::SetKeywords(const std::vector<std::string>& keywords) {
    std::vector<std::u16string> words;
    std::unordered_set<std::u16string> seen;
    words.reserve(keywords.size());
    for (const auto& keyword : keywords) {
        std::u16string word = Utf16Codec::FromUtf8(keyword);
        for (char16_t& c : word) c = ToSenseWord(c);
        if (seen.insert(word).second) words.push_back(std::move(word));
    }
    BaseSearchEx::SetKeywords(words);
}

void IllegalWordsSearch::SetSkipWords(std::string_view skipList) {
    std::vector<std::uint8_t> marks(DictSize, 0);
    for (char16_t c : Utf16Codec::FromUtf8(skipList)) marks[c] = 1;
    _skipBitArray = std::move(marks);
}

void IllegalWordsSearch::SetBlacklist(std::vector<std::int32_t> blacklist) { _blacklist = std::move(blacklist); }

void IllegalWordsSearch::SetUseDBCcaseConverter(bool on) {
    _useDBCcaseConverter = on;
    RebuildSenseCodes();
}

void IllegalWordsSearch::SetUseSimplifiedChineseConverter(bool on) {
    _useSimplifiedChineseConverter = on;
    RebuildSenseCodes();
}

void IllegalWordsSearch::OnAutomatonChanged() { RebuildSenseCodes(); }

void IllegalWordsSearch::RebuildSenseCodes() {
    if (!_ready) return;
    _senseCode.resize(DictSize);
    for (std::size_t c = 0; c < DictSize; ++c) _senseCode[c] = _dict[ToSenseWord(static_cast<char16_t>(c))];
}

void IllegalWordsSearch::WriteSettings(WordFileWriter& writer) const {
    writer.WriteBool(_useSkipWordFilter);
    writer.WriteByteBlock(_skipBitArray);
    writer.WriteBool(_useDuplicateWordFilter);
    writer.WriteBool(_useBlacklistFilter);
    writer.WriteIntBlock(_blacklist);
    writer.WriteBool(_useDBCcaseConverter);
    writer.WriteBool(_useSimplifiedChineseConverter);
}

void IllegalWordsSearch::ReadSettings(WordFileReader& reader) {
    const bool skip = reader.ReadBool("skip filter switch");
    const auto marks = reader.ReadByteBlock("skip marks");
    if (marks.size() != DictSize)
        reader.Fail("skip marks", "holds " + std::to_string(marks.size()) + " marks instead of 65536");
    const bool duplicate = reader.ReadBool("repeat filter switch");
    const bool blacklistOn = reader.ReadBool("category filter switch");
    std::vector<std::int32_t> blacklist = reader.ReadIntBlock("categories");
    const bool dbc = reader.ReadBool("full-width folding switch");
    const bool simplified = reader.ReadBool("simplified folding switch");

    _useSkipWordFilter = skip;
    _skipBitArray.assign(marks.begin(), marks.end());
    _useDuplicateWordFilter = duplicate;
    _useBlacklistFilter = blacklistOn;
    _blacklist = std::move(blacklist);
    _useDBCcaseConverter = dbc;
    _useSimplifiedChineseConverter = simplified;
}

std::int32_t IllegalWordsSearch::CategoriesOf(std::int32_t word) const {
    // A word without an entry has no category and so never satisfies a non-empty flag.
    return static_cast<std::size_t>(word) < _blacklist.size() ? _blacklist[word] : 0;
}

template <class Sink>
bool IllegalWordsSearch::Evaluate(std::int32_t list, int end, bool gluedAfter, const std::uint8_t* marks,
                                  std::int32_t flag, Sink& sink) const {
    for (std::int32_t word : Guide(list)) {
        if (_useBlacklistFilter) {
            const std::int32_t categories = CategoriesOf(word);
            if ((categories | flag) != categories) continue;
        }
        const int start = FindStart(marks, end, gluedAfter, _keywordLength[word]);
        if (start < 0) continue;
        const Next next = sink(word, start, end);
        if (next == Next::Stop) return true;
        if (next == Next::NextList) return false;
    }
    return false;
}

template <class Sink> void IllegalWordsSearch::Scan(std::string_view text, std::int32_t flag, Sink&& sink) const {
    Utf8Reader source(text);
    auto& buffer = t_scratch.marks;
    if (buffer.size() < source.MaxUnits()) buffer.resize(source.MaxUnits());
    std::uint8_t* marks = buffer.data();

    const Cell* cells = _cells.data();
    const std::int32_t* sense = _senseCode.data();
    const std::uint8_t* skip = _skipBitArray.data();

    std::int32_t p = 0;   // current cell
    std::int32_t f = 0;   // output list of the current cell
    std::int32_t pc = -1; // previous character, none yet
    int i = 0;
    for (char16_t t1; source.Next(t1); ++i) {
        if (i == std::numeric_limits<int>::max()) throw std::length_error("IllegalWordsSearch: text too long");
        const std::uint8_t alnum = IsAsciiLetterOrDigit(t1) ? AsciiAlnum : 0;
        marks[i] = alnum;
        if (p != 0 && f != 0 && Evaluate(f, i - 1, alnum != 0, marks, flag, sink)) return;
        if (_useSkipWordFilter && skip[t1]) {
            f = 0;
            continue;
        }
        const std::int32_t code = sense[t1];
        if (code == 0) {
            p = 0;
            pc = t1;
            continue;
        }
        std::int32_t x = cells[p].next + code;
        if (cells[x].key != code) {
            if (_useDuplicateWordFilter && t1 == pc) continue;
            pc = t1;
            if (p == 0) continue;
            x = cells[0].next + code;
            if (cells[x].key != code) {
                p = 0;
                continue;
            }
        }
        f = cells[x].check;
        p = x;
        pc = t1;
        marks[i] |= Consumed;
    }
    // A list left over from a state the scan has already left was evaluated when it was left.
    if (p != 0 && f != 0) Evaluate(f, i - 1, false, marks, flag, sink);
}

IllegalWordsSearchResult IllegalWordsSearch::MakeResult(std::int32_t word, int start, int end,
                                                        std::string_view src) const {
    IllegalWordsSearchResult r;
    r.Success = true;
    r.Start = start;
    r.End = end;
    r.SrcString = src;
    r.Keyword = _keywords[word];
    if (_useBlacklistFilter) r.BlacklistType = CategoriesOf(word);
    return r;
}

bool IllegalWordsSearch::ContainsAny(std::string_view text, std::int32_t flag) const {
    RequireReady();
    bool found = false;
    Scan(text, flag, [&](std::int32_t, int, int) {
        found = true;
        return Next::Stop;
    });
    return found;
}

bool IllegalWordsSearch::ContainsAny(std::string_view text, BlacklistType type) const {
    return ContainsAny(text, static_cast<std::int32_t>(type));
}

std::optional<IllegalWordsSearchResult> IllegalWordsSearch::FindFirst(std::string_view text, std::int32_t flag) const {
    RequireReady();
    std::optional<IllegalWordsSearchResult> first;
    Scan(text, flag, [&](std::int32_t word, int start, int end) {
        first = MakeResult(word, start, end, text);
        return Next::Stop;
    });
    return first;
}

std::optional<IllegalWordsSearchResult> IllegalWordsSearch::FindFirst(std::string_view text, BlacklistType type) const {
    return FindFirst(text, static_cast<std::int32_t>(type));
}

std::vector<IllegalWordsSearchResult> IllegalWordsSearch::FindAll(std::string_view text, std::int32_t flag) const {
    RequireReady();
    std::vector<IllegalWordsSearchResult> all;
    Scan(text, flag, [&](std::int32_t word, int start, int end) {
        all.push_back(MakeResult(word, start, end, text));
        return Next::Continue;
    });
    return all;
}

std::vector<IllegalWordsSearchResult> IllegalWordsSearch::FindAll(std::string_view text, BlacklistType type) const {
    return FindAll(text, static_cast<std::int32_t>(type));
}

std::string IllegalWordsSearch::Replace(std::string_view text, char16_t replaceChar, std::int32_t flag) const {
    RequireReady();
    // Matches only mark their characters; the text is decoded and rebuilt only when one was found.
    bool masked = false;
    Scan(text, flag, [&](std::int32_t, int start, int end) {
        std::uint8_t* marks = t_scratch.marks.data();
        for (int k = start; k <= end; ++k) marks[k] |= Masked;
        masked = true;
        return Next::NextList;
    });
    if (!masked) return std::string(text);
    if (std::optional<std::string> copy = MaskedCopy(text, t_scratch.marks.data(), replaceChar)) return *copy;
    // A surrogate as the mask, or a match that splits a surrogate pair: rebuild through UTF-16, where
    // the pairing rules decide.
    std::u16string& wide = t_scratch.text;
    Utf16Codec::FromUtf8(text, wide);
    const std::uint8_t* marks = t_scratch.marks.data();
    for (std::size_t k = 0; k < wide.size(); ++k)
        if (marks[k] & Masked) wide[k] = replaceChar;
    return Utf16Codec::ToUtf8(wide);
}

std::string IllegalWordsSearch::Replace(std::string_view text, char16_t replaceChar, BlacklistType type) const {
    return Replace(text, replaceChar, static_cast<std::int32_t>(type));
}

} // namespace halvor
