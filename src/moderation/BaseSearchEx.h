// The compiled multi-word automaton behind the sensitive-word filter: a trie with failure links and
// shortcut transitions, flattened into a double array, plus the first half of the word file.
#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "moderation/WordFileReader.h"
#include "moderation/WordFileWriter.h"

namespace halvor {

class BaseSearchEx {
public:
    // The double array may not grow past this many cells.
    static constexpr std::int32_t MaxCells = 16777215;
    static constexpr std::size_t DictSize = 65536;

    virtual ~BaseSearchEx() = default;

    // Writes the word file. The path form writes a temporary file next to `path` and renames it.
    void Save(WordFileWriter& writer) const;
    std::vector<std::uint8_t> Save() const;
    void Save(const std::filesystem::path& path) const;

    // Reads a word file, checking every count and index against the bytes and the arrays. On any
    // failure it throws WordFileError and leaves the matcher without a word list.
    void Load(WordFileReader& reader);
    void Load(std::span<const std::uint8_t> bytes);
    void Load(const std::filesystem::path& path);

    // True once a word list was compiled or loaded.
    bool IsReady() const { return _ready; }
    std::size_t KeywordCount() const { return _keywords.size(); }
    std::size_t CellCount() const { return _cells.size(); }

protected:
    // Compiles words that are already normalised and free of repeats; a word's index is its identity.
    void SetKeywords(const std::vector<std::u16string>& keywords);

    // The matcher's own fields, written and read right after the automaton.
    virtual void WriteSettings(WordFileWriter&) const {}
    virtual void ReadSettings(WordFileReader&) {}
    // Called after a successful compile or load, to rebuild tables derived from the automaton.
    virtual void OnAutomatonChanged() {}

    void RequireReady() const;

    std::vector<std::string> _keywords;       // UTF-8
    std::vector<std::int32_t> _keywordLength; // UTF-16 length of each word, for finding match starts
    // The words ending at each state, kept as the word file stores them (the number of lists, then
    // each list as its length and its word indices), so loading copies one block.
    std::vector<std::int32_t> _guideBlock;
    std::vector<std::int32_t> _guideAt; // where each list's length stands in the block
    std::span<const std::int32_t> Guide(std::int32_t list) const {
        const std::int32_t* at = _guideBlock.data() + _guideAt[static_cast<std::size_t>(list)];
        return {at + 1, static_cast<std::size_t>(*at)};
    }
    // One cell per state of the double array. The word file keeps the three fields as three arrays;
    // in memory they sit together so that a transition touches one cache line.
    struct Cell {
        std::int32_t key = 0;   // code by which the cell is entered; 0 when empty and for the root
        std::int32_t next = 0;  // base of the state: its transition on code c is cell next + c
        std::int32_t check = 0; // the output list of the words ending here, or 0
    };
    std::vector<Cell> _cells;
    std::vector<std::int32_t> _dict;
    bool _ready = false;

private:
    void ReadAutomaton(WordFileReader& reader);
    void SetGuides(const std::vector<std::vector<std::int32_t>>& lists);
};

} // namespace halvor
