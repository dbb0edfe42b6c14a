/*
 * Turns a word list into an Aho-Corasick automaton stored as a double array over UTF-16 units, and
 * saves and loads the result. SetKeywords numbers the characters, builds a trie, adds failure
 * links and borrowed transitions, and places the states into cells. Load reads the fields in the
 * order Save writes them and checks them before it replaces the automaton. Both routes clear the
 * ready flag first and set it at the end, so a failure on the way leaves an object that
 * RequireReady refuses.
 */
#include "moderation/BaseSearchEx.h"

#include <algorithm>
#include <bit>
#include <deque>
#include <stdexcept>
#include <unordered_map>

#include "engine/scene/Log.h"
#include "engine/io/FileWriter.h"
#include "engine/io/PackagedFiles.h"
#include "moderation/Utf16Codec.h"

namespace halvor {
namespace {

// A trie node while compiling. Children keep their insertion order; `extras` are the shortcut
// transitions borrowed from the failure chain, so a scan never has to follow failure links.
struct TrieNode {
    // The code of the character that leads into this node; 0 only at the root, since character
    // codes start at 1.
    std::int32_t code = 0;
    std::vector<std::int32_t> children;
    std::vector<std::int32_t> extras;
    // The range covers children and extras alike, and means something only while count is above 0.
    std::int32_t minCode = 0;
    std::int32_t maxCode = 0;
    std::int32_t count = 0; // own and extra transitions
    // Indexes into the keyword list: the words that end here and, once the failure links are
    // built, those that are a suffix of this node's text.
    std::vector<std::int32_t> results;
    // The node of the longest proper suffix of this node's text that is in the trie; 0 is the
    // root, for none.
    std::int32_t failure = 0;
    // The transition for code c sits in cell base + c.
    std::int32_t base = 0;

    void AddTransition(std::int32_t c) {
        if (count == 0) {
            minCode = maxCode = c;
        } else {
            minCode = std::min(minCode, c);
            maxCode = std::max(maxCode, c);
        }
        ++count;
    }
    void AddResult(std::int32_t word) {
        // Compares word indexes, not texts, so a word listed twice keeps both of its indexes.
        if (std::find(results.begin(), results.end(), word) == results.end()) results.push_back(word);
    }
};

class Trie {
public:
    // The 1 is the vector's size, because an int does not convert to a TrieNode.
    std::vector<TrieNode> nodes{1}; // node 0 is the root

    std::int32_t Child(std::int32_t node, std::int32_t code) const {
        auto it = _childIndex.find(Key(node, code));
        return it == _childIndex.end() ? -1 : it->second;
    }
    // Call it only after Child returned -1: emplace would keep an older index entry while the new
    // node still joined the children. Growing the vector can move the nodes, so references into it
    // do not survive this call.
    std::int32_t AddChild(std::int32_t node, std::int32_t code) {
        const auto id = static_cast<std::int32_t>(nodes.size());
        nodes.emplace_back();
        nodes[id].code = code;
        nodes[node].children.push_back(id);
        nodes[node].AddTransition(code);
        _childIndex.emplace(Key(node, code), id);
        return id;
    }

private:
    // The node fills the upper 32 bits and the code the lower ones: node 2 with code 5 gives
    // 8589934597.
    static std::uint64_t Key(std::int32_t node, std::int32_t code) {
        return (std::uint64_t(std::uint32_t(node)) << 32) | std::uint32_t(code);
    }
    std::unordered_map<std::uint64_t, std::int32_t> _childIndex;
};

// The character code table: characters by weight (inner positions weigh more than first ones),
// heaviest in the middle of the code range so that busy states keep their transitions close.
std::vector<std::int32_t> BuildDict(const std::vector<std::u16string>& keywords, std::int32_t& distinct) {
    std::vector<std::int32_t> weight(BaseSearchEx::DictSize, 0);
    std::vector<char16_t> order; // characters in order of first occurrence
    for (const auto& word : keywords) {
        for (std::size_t i = 0; i < word.size(); ++i) {
            const char16_t c = word[i];
            // Zero means not seen yet. The first sight adds at least 1, so a character enters the
            // order once.
            if (weight[c] == 0) {
                // For "ab" and "cb", a and c weigh 1 each and b weighs 2 + 2 = 4.
                weight[c] = i == 0 ? 1 : 2;
                order.push_back(c);
            } else if (i != 0) {
                weight[c] += 2;
            }
        }
    }
    // A stable sort keeps ties in order of first occurrence, so the same list gives the same
    // codes.
    std::stable_sort(order.begin(), order.end(), [&](char16_t a, char16_t b) { return weight[a] > weight[b]; });
    std::deque<char16_t> placed;
    for (std::size_t k = 0; k < order.size(); ++k) {
        // Alternating ends leaves the heaviest in the middle: b, a, c from the example become c,
        // b, a, with codes 1, 2 and 3.
        if (k % 2 == 0)
            placed.push_front(order[k]);
        else
            placed.push_back(order[k]);
    }
    std::vector<std::int32_t> dict(BaseSearchEx::DictSize, 0);
    // Codes start at 1, which leaves 0 for the characters that no keyword uses.
    for (std::size_t k = 0; k < placed.size(); ++k) dict[placed[k]] = static_cast<std::int32_t>(k + 1);
    distinct = static_cast<std::int32_t>(placed.size());
    return dict;
}

// Works breadth-first, because a node's link is found through its parent's link and takes over
// results from a shallower node, both of which must be complete by then. With "she" and "he", the
// node for "sh" links to "h", so "she" links to "he" and reports that word too.
void BuildFailureLinks(Trie& trie) {
    auto& nodes = trie.nodes;
    std::deque<std::int32_t> queue;
    for (std::int32_t child : nodes[0].children) {
        nodes[child].failure = 0;
        queue.push_back(child);
    }
    while (!queue.empty()) {
        const std::int32_t node = queue.front();
        queue.pop_front();
        for (std::size_t k = 0; k < nodes[node].children.size(); ++k) {
            const std::int32_t child = nodes[node].children[k];
            const std::int32_t code = nodes[child].code;
            std::int32_t target = 0;
            for (std::int32_t f = nodes[node].failure;; f = nodes[f].failure) {
                const std::int32_t hit = trie.Child(f, code);
                if (hit >= 0) {
                    target = hit;
                    break;
                }
                // The root has been tried as well, so no suffix continues with this code and the
                // target stays the root.
                if (f == 0) break;
            }
            nodes[child].failure = target;
            // The target's results already hold those of its own chain, so one merge is enough.
            if (target != 0)
                for (std::int32_t word : nodes[target].results) nodes[child].AddResult(word);
            queue.push_back(child);
        }
    }
    nodes[0].failure = 0;
}

// Gives each state the transitions its failure chain has and it lacks. With "she" and "her", the
// state "she" links to "he" and borrows its transition to "her". Only children are read from the
// chain, not extras, so the order in which nodes are completed does not matter.
void BuildShortcuts(Trie& trie, std::int32_t distinct) {
    auto& nodes = trie.nodes;
    // seen[code] == node + 1 while `node` is being completed.
    std::vector<std::int32_t> seen(static_cast<std::size_t>(distinct) + 1, 0);
    for (std::int32_t node = 1; node < static_cast<std::int32_t>(nodes.size()); ++node) {
        if (nodes[node].failure == 0) continue;
        // Own children are marked first, so a borrowed transition cannot replace a longer match of
        // the node's own.
        for (std::int32_t child : nodes[node].children) seen[nodes[child].code] = node + 1;
        // Goes from the longest suffix to the shortest, so the first taker of a code is the right
        // one. It stops before the root, whose transitions are not copied into every state.
        for (std::int32_t f = nodes[node].failure; f != 0; f = nodes[f].failure) {
            for (std::int32_t borrowed : nodes[f].children) {
                const std::int32_t code = nodes[borrowed].code;
                if (seen[code] == node + 1) continue;
                seen[code] = node + 1;
                nodes[node].extras.push_back(borrowed);
                nodes[node].AddTransition(code);
            }
        }
    }
}

// Occupied cells and used bases as bit sets, so that the first-fit search for a base tests 64
// candidate bases at once per code.
class BitSet {
public:
    bool Test(std::int64_t i) const {
        const auto w = static_cast<std::size_t>(i >> 6);
        return w < _words.size() && ((_words[w] >> (i & 63)) & 1);
    }
    void Set(std::int64_t i) {
        const auto w = static_cast<std::size_t>(i >> 6);
        // Growing to at least double the size keeps rising bits cheap to set; bits past the end
        // read as clear.
        if (w >= _words.size()) _words.resize(std::max(w + 1, _words.size() * 2), 0);
        _words[w] |= std::uint64_t(1) << (i & 63);
    }
    // Bits i .. i + 63, bit 0 of the result being bit i.
    std::uint64_t Get64(std::int64_t i) const {
        const auto w = static_cast<std::size_t>(i >> 6);
        const int shift = static_cast<int>(i & 63);
        const std::uint64_t lo = w < _words.size() ? _words[w] : 0;
        // Returns early because shifting a 64-bit value by 64 is undefined.
        if (shift == 0) return lo;
        const std::uint64_t hi = w + 1 < _words.size() ? _words[w + 1] : 0;
        return (lo >> shift) | (hi << (64 - shift));
    }
    // The first clear bit at or after i.
    std::int64_t NextClear(std::int64_t i) const {
        while (true) {
            // Everything past the stored words reads as clear, so the loop comes to an end.
            const std::uint64_t free = ~Get64(i);
            if (free) return i + std::countr_zero(free);
            i += 64;
        }
    }

private:
    std::vector<std::uint64_t> _words;
};

// Depth-first, first-fit placement of every state into the double array. Returns cell -> node.
std::vector<std::int32_t> Place(Trie& trie, std::int32_t& lastUsed) {
    auto& nodes = trie.nodes;
    BitSet occupied, baseUsed;
    std::vector<std::int32_t> cell(1, 0);
    // Cell 0 is the root's own cell, so no transition may land there.
    occupied.Set(0);
    lastUsed = 0;

    // Lower bound for a state's first cell; it only grows, which keeps the search from going over
    // the full front of the array again.
    std::int64_t start = 1;
    std::vector<std::int32_t> stack{0};
    std::vector<std::int32_t> codes;
    while (!stack.empty()) {
        const std::int32_t node = stack.back();
        stack.pop_back();
        TrieNode& n = nodes[node];
        // A state without transitions keeps base 0. The root is placed first and gets base 0 too,
        // as its smallest code fits at the cell of the same number, so such a state continues with
        // the root's transitions.
        if (n.count == 0) continue;

        codes.clear();
        for (std::int32_t c : n.children) codes.push_back(nodes[c].code);
        for (std::int32_t c : n.extras) codes.push_back(nodes[c].code);

        start = occupied.NextClear(start);
        // First fit: the smallest base b with b + minCode >= start whose cells are all free.
        std::int64_t b = std::max<std::int64_t>(start, n.minCode) - n.minCode;
        for (;; b += 64) {
            // Bit j stands for base b + j. States with transitions never share a base, so a filled
            // cell whose key equals the code tried belongs to the state being asked.
            std::uint64_t fits = ~baseUsed.Get64(b);
            for (std::size_t k = 0; k < codes.size() && fits; ++k) {
                // Clears the bases whose cell for this code is taken. If bits 3 and 9 are left
                // after all codes, the base becomes b + 3.
                fits &= ~occupied.Get64(b + codes[k]);
                if (!fits && k > 0) std::swap(codes[k], codes[0]); // try the blocking code first next time
            }
            if (fits) {
                b += std::countr_zero(fits);
                break;
            }
        }
        // Tested in 64 bits, before the base is narrowed and the array grows.
        if (b + n.maxCode >= BaseSearchEx::MaxCells)
            throw std::runtime_error("word list too large: the double array would need more than 16777215 cells");
        n.base = static_cast<std::int32_t>(b);
        baseUsed.Set(b);
        if (b + n.maxCode >= static_cast<std::int64_t>(cell.size()))
            cell.resize(static_cast<std::size_t>(b + n.maxCode) + 1, -1);
        // A borrowed node gets a further cell here besides the one under its parent, so several
        // cells can name the same node. Borrowed codes differ from the children's, so the two
        // loops do not overwrite each other.
        for (std::int32_t target : n.extras) cell[b + nodes[target].code] = target;
        for (std::int32_t child : n.children) cell[b + nodes[child].code] = child;
        for (std::int32_t c : codes) occupied.Set(b + c);
        lastUsed = std::max<std::int32_t>(lastUsed, static_cast<std::int32_t>(b + n.maxCode));
        // Gives up some free cells in exchange for a shorter search: after a state with 5
        // transitions the bound moves on by 2, after one with a single transition it stays.
        start += n.count / 2;

        // Only children are followed, as borrowed nodes are placed through their own parents.
        // States with more transitions, then with a wider code range, come first while the array
        // has more room.
        std::vector<std::int32_t> next = n.children;
        auto span = [&](std::int32_t x) { return nodes[x].count == 0 ? 0 : nodes[x].maxCode - nodes[x].minCode; };
        std::stable_sort(next.begin(), next.end(), [&](std::int32_t a, std::int32_t c) {
            if (nodes[a].count != nodes[c].count) return nodes[a].count > nodes[c].count;
            return span(a) > span(c);
        });
        // Pushed in reverse, so the first of the sorted children is on top of the stack and is
        // placed next.
        stack.insert(stack.end(), next.rbegin(), next.rend());
    }
    return cell;
}

} // namespace

void BaseSearchEx::RequireReady() const {
    if (!_ready) throw std::runtime_error("IllegalWordsSearch has no word list: compile or load one first");
}

// The results are built in locals and moved into the members after the placement, the step that
// can refuse a list as too large. After such a refusal the old data is still there, but the object
// stays not ready.
void BaseSearchEx::SetKeywords(const std::vector<std::u16string>& keywords) {
    engine::Log::Warning("Compiling the sensitive-word list; this is slow and meant for the content tool");
    _ready = false;

    std::int32_t distinct = 0;
    std::vector<std::int32_t> dict = BuildDict(keywords, distinct);

    Trie trie;
    for (std::size_t w = 0; w < keywords.size(); ++w) {
        std::int32_t node = 0;
        for (char16_t ch : keywords[w]) {
            const std::int32_t code = dict[ch];
            const std::int32_t child = trie.Child(node, code);
            node = child >= 0 ? child : trie.AddChild(node, code);
        }
        // Words with a common beginning share nodes, and equal words end on the same node, each
        // with its own index.
        trie.nodes[node].AddResult(static_cast<std::int32_t>(w));
    }
    BuildFailureLinks(trie);
    BuildShortcuts(trie, distinct);

    std::int32_t lastUsed = 0;
    const std::vector<std::int32_t> cell = Place(trie, lastUsed);

    // The tail of spare cells keeps base + code inside the array for every code. With the last
    // used cell at 10 and 3 codes there are 14 cells, and even base 10 reaches only cell 13.
    const std::size_t length = static_cast<std::size_t>(lastUsed) + 1 + static_cast<std::size_t>(distinct);
    std::vector<Cell> cells(length);
    // List 0 is a placeholder, so that an output number of 0 can mean that no word ends in a cell.
    std::vector<std::vector<std::int32_t>> guides{{0}};
    for (std::size_t c = 0; c < cell.size(); ++c) {
        // Free cells inside the array hold -1 and keep the default Cell.
        if (cell[c] < 0) continue;
        const TrieNode& n = trie.nodes[cell[c]];
        cells[c].key = n.code;
        cells[c].next = n.base;
        if (!n.results.empty()) {
            cells[c].check = static_cast<std::int32_t>(guides.size());
            guides.push_back(n.results);
        }
    }

    _keywords.clear();
    _keywordLength.clear();
    for (const auto& word : keywords) {
        _keywords.push_back(Utf16Codec::ToUtf8(word));
        // Lengths count UTF-16 units although the words are kept as UTF-8; loading measures them
        // in the same unit.
        _keywordLength.push_back(static_cast<std::int32_t>(word.size()));
    }
    SetGuides(guides);
    _cells = std::move(cells);
    _dict = std::move(dict);
    // Raised before OnAutomatonChanged, so that call already finds the list ready.
    _ready = true;
    OnAutomatonChanged();
}

// Flattens the lists into one block: their number, then each list's length and its words. The
// lists {0} and {2, 5} give 2, 1, 0, 2, 2, 5, and _guideAt holds 1 and 3, the places of the two
// lengths.
void BaseSearchEx::SetGuides(const std::vector<std::vector<std::int32_t>>& lists) {
    _guideBlock.assign(1, static_cast<std::int32_t>(lists.size()));
    _guideAt.clear();
    for (const auto& list : lists) {
        _guideAt.push_back(static_cast<std::int32_t>(_guideBlock.size()));
        _guideBlock.push_back(static_cast<std::int32_t>(list.size()));
        _guideBlock.insert(_guideBlock.end(), list.begin(), list.end());
    }
}

// The order of the writes is the file format: words, output lists, cell keys, bases and outputs,
// character codes, settings. ReadAutomaton and ReadSettings must follow any change to it.
void BaseSearchEx::Save(WordFileWriter& writer) const {
    RequireReady();
    writer.WriteInt32(static_cast<std::int32_t>(_keywords.size()));
    for (const auto& word : _keywords) writer.WriteString(word);

    writer.WriteIntBlock(_guideBlock);
    std::vector<std::int32_t> field(_cells.size());
    // The cells are written column by column, through one buffer that is filled again for each
    // field.
    for (auto member : {&Cell::key, &Cell::next, &Cell::check}) {
        for (std::size_t c = 0; c < _cells.size(); ++c) field[c] = _cells[c].*member;
        writer.WriteIntBlock(field);
    }
    writer.WriteIntBlock(_dict);
    WriteSettings(writer);
}

std::vector<std::uint8_t> BaseSearchEx::Save() const {
    WordFileWriter writer;
    Save(writer);
    return writer.TakeBytes();
}

void BaseSearchEx::Save(const std::filesystem::path& path) const {
    std::string error;
    // The bytes are complete before the write begins, so a list that is not ready throws without
    // touching the file.
    if (!engine::WriteFileReplacing(path.string(), Save(), &error)) throw std::runtime_error("word file: " + error);
}

void BaseSearchEx::Load(std::span<const std::uint8_t> bytes) {
    WordFileReader reader(bytes);
    Load(reader);
}

void BaseSearchEx::Load(const std::filesystem::path& path) {
    auto bytes = engine::ReadFileBytes(path.string());
    if (!bytes) throw WordFileError("word file: cannot open " + path.string());
    Load(std::span<const std::uint8_t>(*bytes));
}

// A failure in ReadSettings comes after the automaton was replaced, and the flag that is still
// down then keeps the mixed state from being used.
void BaseSearchEx::Load(WordFileReader& reader) {
    _ready = false;
    ReadAutomaton(reader);
    ReadSettings(reader);
    _ready = true;
    OnAutomatonChanged();
}

// Builds everything in locals and moves it into the members at the end, so a file that fails a
// check leaves the old automaton's data as it was. The checks rely on Fail not returning.
void BaseSearchEx::ReadAutomaton(WordFileReader& reader) {
    const std::int32_t count = reader.ReadInt32("word count");
    if (count < 0) reader.Fail("word count", "negative count " + std::to_string(count));
    // Every word takes at least its one-byte length.
    if (static_cast<std::size_t>(count) > reader.Remaining())
        reader.Fail("word count", std::to_string(count) + " words cannot fit in the " +
                                      std::to_string(reader.Remaining()) + " bytes left");
    std::vector<std::string> keywords;
    std::vector<std::int32_t> lengths;
    keywords.reserve(static_cast<std::size_t>(count));
    lengths.reserve(static_cast<std::size_t>(count));
    std::u16string wide;
    for (std::int32_t w = 0; w < count; ++w) {
        std::string word = reader.ReadString("words");
        std::size_t units = 0;
        if (!Utf16Codec::MeasureWellFormed(word, units)) { // ill-formed bytes become U+FFFD once, here
            Utf16Codec::FromUtf8(word, wide);
            word = Utf16Codec::ToUtf8(wide);
            // The length must be that of the repaired text, since that is the text kept.
            units = wide.size();
        }
        keywords.push_back(std::move(word));
        lengths.push_back(static_cast<std::int32_t>(units));
    }

    // The block is kept as it is; the pass finds where each list stands and checks it.
    std::vector<std::int32_t> flat = reader.ReadIntBlock("output lists");
    if (flat.empty()) reader.Fail("output lists", "no list count");
    const std::int32_t listCount = flat[0];
    if (listCount < 1) reader.Fail("output lists", "list count " + std::to_string(listCount) + " is below 1");
    // Each list takes at least one number for its length, so a larger count cannot be right;
    // testing it here also bounds the allocation below.
    if (static_cast<std::size_t>(listCount) > flat.size() - 1)
        reader.Fail("output lists", "list count " + std::to_string(listCount) + " larger than the block");
    std::vector<std::int32_t> guideAt(static_cast<std::size_t>(listCount));
    std::size_t pos = 1;
    for (std::int32_t g = 0; g < listCount; ++g) {
        if (pos >= flat.size()) reader.Fail("output lists", "list " + std::to_string(g) + " runs past the block");
        guideAt[static_cast<std::size_t>(g)] = static_cast<std::int32_t>(pos);
        const std::int32_t length = flat[pos++];
        // Compares with what is left instead of adding to pos, so a huge length cannot overflow.
        // In the block 2, 1, 0, 2, 2, 5 the lists start at 1 and 3, and pos ends at 6.
        if (length < 0 || static_cast<std::size_t>(length) > flat.size() - pos)
            reader.Fail("output lists", "list " + std::to_string(g) + " has a bad length " + std::to_string(length));
        // List 0 is the "no output" placeholder and is never evaluated.
        if (g > 0)
            for (std::size_t k = pos; k < pos + static_cast<std::size_t>(length); ++k)
                if (flat[k] < 0 || flat[k] >= count)
                    reader.Fail("output lists", "list " + std::to_string(g) + " names word " + std::to_string(flat[k]) +
                                                    " of " + std::to_string(count));
        pos += static_cast<std::size_t>(length);
    }

    // The three cell fields are packed into cells and checked in one pass over the file's bytes.
    const auto key = reader.ReadIntBytes("cell keys");
    const auto next = reader.ReadIntBytes("cell bases");
    const auto check = reader.ReadIntBytes("cell outputs");
    std::vector<std::int32_t> dict = reader.ReadIntBlock("character codes");
    const std::size_t cellCount = key.size() / 4;
    if (cellCount == 0) reader.Fail("cell keys", "no root cell");
    if (next.size() != key.size() || check.size() != key.size())
        reader.Fail("cell bases", "cell arrays differ in length (" + std::to_string(cellCount) + ", " +
                                      std::to_string(next.size() / 4) + ", " + std::to_string(check.size() / 4) + ")");
    // The table is indexed by a UTF-16 unit, so it needs an entry for each of the 65536 values.
    if (dict.size() != DictSize)
        reader.Fail("character codes", "holds " + std::to_string(dict.size()) + " codes instead of 65536");

    std::int32_t maxCode = 0;
    for (std::int32_t code : dict) {
        if (code < 0) reader.Fail("character codes", "negative code " + std::to_string(code));
        maxCode = std::max(maxCode, code);
    }
    // A transition reads cell next[s] + code for every code; all of those must exist. The packing
    // pass only notes whether some cell fails (without a branch per cell); the loop after it names
    // the first one.
    const auto cells = static_cast<std::int64_t>(cellCount);
    // With 14 cells and codes up to 3 a base must be below 11: base 10 still reaches cell 13, the
    // last one.
    const std::int64_t baseLimit = cells - maxCode; // a base must be below this
    // A limit of 0 or less admits no base at all. It has to be noted here, because a negative
    // limit would turn into a huge unsigned number in the comparison below and let every base
    // pass.
    bool bad = baseLimit <= 0;
    std::vector<Cell> packed;
    packed.reserve(cellCount); // filled by the pass, not zeroed first
    for (std::size_t c = 0; c < cellCount; ++c) {
        const Cell cell{WordFileReader::IntAt(key, c), WordFileReader::IntAt(next, c), WordFileReader::IntAt(check, c)};
        // As unsigned, a negative number becomes 2147483648 or more, so one comparison covers both
        // ends of the range.
        bad |= (static_cast<std::uint32_t>(cell.next) >= static_cast<std::uint64_t>(baseLimit)) |
               (static_cast<std::uint32_t>(cell.check) >= static_cast<std::uint32_t>(listCount));
        packed.push_back(cell);
    }
    // Runs only when the packing pass noted a bad cell; it repeats the tests in signed form to
    // report the cell and its value.
    for (std::size_t c = 0; bad && c < cellCount; ++c) {
        const std::int32_t base = packed[c].next, output = packed[c].check;
        if (base < 0 || std::int64_t(base) + maxCode >= cells)
            reader.Fail("cell bases", "cell " + std::to_string(c) + " has base " + std::to_string(base) +
                                          ", but codes up to " + std::to_string(maxCode) + " need it below " +
                                          std::to_string(cells - maxCode));
        if (output < 0 || output >= listCount)
            reader.Fail("cell outputs", "cell " + std::to_string(c) + " names output list " + std::to_string(output) +
                                            " of " + std::to_string(listCount));
    }

    // From here on nothing is checked any more: the members change together, after the whole
    // automaton has passed.
    _keywords = std::move(keywords);
    _keywordLength = std::move(lengths);
    _guideBlock = std::move(flat);
    _guideAt = std::move(guideAt);
    _cells = std::move(packed);
    _dict = std::move(dict);
}

} // namespace halvor
