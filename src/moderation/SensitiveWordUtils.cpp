/*
 * Keeps one current matcher in a static pointer and answers queries through it. Init fills the
 * pointer from a compiled word file; until that succeeds, a query throws. The yes/no check strips
 * filler characters from mixed Chinese text before matching, while the other queries search the
 * text exactly as they receive it. The update functions work in the other direction: they compile
 * a plain word list into a file with a matcher of their own and leave the current one alone.
 */
#include "moderation/SensitiveWordUtils.h"

#include <stdexcept>

#include "app/AppConst.h"
#include "engine/scene/Log.h"
#include "engine/io/PackagedFiles.h"
#include "hotupdate/index/ResourceFileMgr.h"
#include "moderation/Utf16Codec.h"

namespace halvor {

// Null until an Init succeeds, and null again after one that fails.
std::unique_ptr<IllegalWordsSearch> SensitiveWordUtils::_search;

namespace {

// Removed from mixed Chinese text before the yes/no check: ASCII letters and digits, and
// [ ] ^ - _ * × ― ( ) （ ） $ % ~ ! @ # … & ￥ — + = < > 《 》 ！ ? ？ : ： • ` · 、 。 ， ； , . ; " ‘ ’ “ ”
// plus ～, space and 丶.
bool IsRemovedBeforeCheck(char16_t c) {
    // ASCII characters outside this list, such as the slash, the apostrophe and the tab, stay in
    // the text.
    if (c < 0x80) {
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')) return true;
        return std::u16string_view(u" []^-_*()$%~!@#&+=<>?:`,.;\"").find(c) != std::u16string_view::npos;
    }
    return std::u16string_view(u"×―（）…￥—《》！？：•·、。，；‘’“”～丶").find(c) != std::u16string_view::npos;
}

// One character in U+4E00..U+9FBB is enough. Ideographs of the extension blocks lie outside the
// range and do not count.
bool HasChineseCharacter(std::u16string_view text) {
    for (char16_t c : text)
        if (c >= 0x4E00 && c <= 0x9FBB) return true;
    return false;
}

} // namespace

std::vector<std::string> SensitiveWordUtils::ParseWordList(std::string_view text) {
    std::string_view rest = text;
    // Trim does not treat U+FEFF as white space, so a BOM left here would become part of the first
    // word.
    if (rest.starts_with("\xEF\xBB\xBF")) rest.remove_prefix(3);

    std::vector<std::string> lines;
    while (!rest.empty()) {
        const std::size_t cut = rest.find_first_of("\r\n");
        const std::string_view line = rest.substr(0, cut);
        lines.emplace_back(Utf16Codec::Trim(line));
        if (cut == std::string_view::npos) break;
        // CR LF counts as one break; taken as two, it would add an empty word between lines. Blank
        // lines still give empty entries: "a\n\nb" yields "a", "" and "b", while a final line
        // break adds nothing.
        const std::size_t skip = rest.compare(cut, 2, "\r\n") == 0 ? 2 : 1;
        rest.remove_prefix(cut + skip);
    }
    return lines;
}

// The reference is valid only until the next Init, which destroys the matcher.
const IllegalWordsSearch& SensitiveWordUtils::Search() {
    if (!_search) throw std::runtime_error("SensitiveWordUtils: no word file loaded (call Init first)");
    return *_search;
}

bool SensitiveWordUtils::Init(const std::string& sensitiveWordPath) {
    _search.reset();
    const auto bytes = ResourceFileMgr::ReadAllBytes(sensitiveWordPath);
    if (!bytes) throw WordFileError("word file: cannot read " + sensitiveWordPath);
    return Init(std::span<const std::uint8_t>(*bytes));
}

bool SensitiveWordUtils::Init(std::span<const std::uint8_t> wordFile) {
    _search.reset();
    // Load runs on a local matcher, so if it throws, no half-loaded one becomes current.
    auto search = std::make_unique<IllegalWordsSearch>();
    search->Load(wordFile);
    _search = std::move(search);
    return true;
}

std::string SensitiveWordUtils::CleanForCheck(std::string_view text) {
    std::u16string wide = Utf16Codec::FromUtf8(text);
    // Text without Chinese comes back byte for byte, so English keeps its spaces and letters. With
    // Chinese present, "敏a-感" becomes "敏感". 丶 (U+4E36) is both in the Chinese range and on the
    // removal list, so a text of only that character comes out empty.
    if (!HasChineseCharacter(wide)) return std::string(text);
    std::u16string kept;
    kept.reserve(wide.size());
    for (char16_t c : wide)
        if (!IsRemovedBeforeCheck(c)) kept.push_back(c);
    return Utf16Codec::ToUtf8(kept);
}

bool SensitiveWordUtils::IsContaintSensitiveWord(std::string_view beforetxt) {
    const IllegalWordsSearch& search = Search();
    const std::string txt = CleanForCheck(beforetxt);
    const bool found = search.ContainsAny(txt, QueryFlag);
    // The full search runs only after a hit, and on the cleaned text, so the logged words are
    // those the check itself saw.
    if (found)
        for (const auto& word : GetSensitiveWord(txt)) engine::Log::Info("敏感词:" + word);
    return found;
}

std::vector<std::string> SensitiveWordUtils::GetSensitiveWord(std::string_view txt) {
    std::vector<std::string> words;
    for (auto& result : Search().FindAll(txt, QueryFlag)) words.push_back(std::move(result.Keyword));
    return words;
}

std::string SensitiveWordUtils::ReplaceSensitiveWord(std::string_view txt, std::string_view replaceChar) {
    const IllegalWordsSearch& search = Search();
    const std::u16string replacement = Utf16Codec::FromUtf8(replaceChar);
    // Rejected here because replacement[0] below needs at least one unit. Units after the first
    // are ignored: "*#" masks with "*".
    if (replacement.empty()) throw std::invalid_argument("ReplaceSensitiveWord: replaceChar is empty");
    return search.Replace(txt, replacement[0], QueryFlag);
}

std::optional<std::string> SensitiveWordUtils::FindFirst(std::string_view txt) {
    auto first = Search().FindFirst(txt, QueryFlag);
    if (!first) return std::nullopt;
    return std::move(first->Keyword);
}

std::string SensitiveWordUtils::_DisableWordBitFilePath() { return LuaConst::rootDir() + "/IllegalBit.iws"; }

void SensitiveWordUtils::UpdateSensitveWordBitFile(const std::string& keyWordFilePath) {
    UpdateSensitveWordBitFile(keyWordFilePath, _DisableWordBitFilePath());
}

void SensitiveWordUtils::UpdateSensitveWordBitFile(const std::string& keyWordFilePath,
                                                   const std::filesystem::path& wordBitFilePath) {
    engine::Log::Info("开始更新敏感词文件，耗时较长,请稍候:" + keyWordFilePath);
    const auto text = engine::ReadFileText(keyWordFilePath);
    if (!text) throw std::runtime_error("cannot read word list " + keyWordFilePath);
    const std::vector<std::string> lines = ParseWordList(*text);
    IllegalWordsSearch search;
    search.SetKeywords(lines);
    search.Save(std::filesystem::absolute(wordBitFilePath));
    // The total counts lines, including blank and repeated ones.
    engine::Log::Info("敏感词文件更新完毕 总数:" + std::to_string(lines.size()));
}

} // namespace halvor
