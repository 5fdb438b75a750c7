// A mutator for JSON data files: besides libFuzzer's own byte mutations it makes the faults
// a hostile modder or a failing disk would: deep nesting, numbers past double's and float's
// range or below their precision, a key given twice, a byte-order mark, invalid UTF-8,
// escapes in keys and strings, and truncation.

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <string_view>

// libFuzzer supplies this function at link time, so it is only declared here; it mutates the
// buffer in place and returns the new size.
extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

using Random = std::minstd_rand;

// The result lies in 0 to bound - 1. A bound of 0 gives 0 instead of a division by zero, so a
// caller may pass the size of an empty text but must check the result before indexing with it.
size_t Below(Random& random, size_t bound) {
    return bound == 0 ? 0 : size_t(random() % bound);
}

template <size_t N>
std::string_view Pick(Random& random, const std::string_view (&choices)[N]) {
    return choices[Below(random, N)];
}

// The offset of a random occurrence of `c`, or npos.
size_t RandomOffsetOf(Random& random, const std::string& text, char c) {
    // Counting first lets an occurrence be drawn by its rank, so one that follows a long gap is
    // not favoured.
    const size_t count = size_t(std::count(text.begin(), text.end(), c));
    if (count == 0) return std::string::npos;
    size_t wanted = Below(random, count);
    for (size_t i = 0; i < text.size(); ++i) {
        // The decrement is reached only on a match, so `wanted` counts occurrences: in "a:b:c"
        // with wanted 1, the colon at 1 lowers it to 0 and the colon at 3 is returned.
        if (text[i] == c && wanted-- == 0) return i;
    }
    return std::string::npos;
}

void NestDeep(Random& random, std::string& text, size_t maxSize) {
    static constexpr size_t Depths[] = {63, 64, 65, 200, 5000, 100000};
    size_t depth = Depths[Below(random, std::size(Depths))];
    // An array level costs two bytes, so the depth is held to half the free room: a 10-byte text
    // with maxSize 110 gets at most 50 levels. The sizes are unsigned, hence the comparison before
    // the subtraction, which would otherwise wrap. The inner 1 and the six-byte object levels can
    // still pass maxSize; the mutator then cuts the end off.
    depth = std::min(depth, maxSize > text.size() ? (maxSize - text.size()) / 2 : 0);
    const size_t at = Below(random, text.size() + 1);
    const bool objects = random() % 4 == 0;
    std::string nested;
    for (size_t i = 0; i < depth; ++i) nested += objects ? "{\"a\":" : "[";
    nested += "1";
    for (size_t i = 0; i < depth; ++i) nested += objects ? '}' : ']';
    text.insert(at, nested);
}

void ReplaceNumber(Random& random, std::string& text) {
    static constexpr std::string_view Numbers[] = {"1e400",
                                                   "-1e400",
                                                   "1e-50",
                                                   "-1e-50",
                                                   "3.5e38",
                                                   "-3.5e38",
                                                   "3.4e38",
                                                   "1e-400",
                                                   "-0",
                                                   "0.0",
                                                   "2147483648",
                                                   "-2147483649",
                                                   "4294967296",
                                                   "18446744073709551615",
                                                   "18446744073709551616",
                                                   "-9223372036854775808",
                                                   "-9223372036854775809",
                                                   "1e308",
                                                   "5e-324",
                                                   "0e999",
                                                   "1.5",
                                                   "99",
                                                   "100",
                                                   "120",
                                                   "1E2",
                                                   "-1"};
    size_t at = std::string::npos;
    // Eight random probes look for a digit. If they all miss, as they can in a text with few
    // digits, a number is inserted at a random place instead. The bounds check on the probe covers
    // an empty text, where Below returns 0.
    for (int tries = 0; tries < 8 && at == std::string::npos; ++tries) {
        const size_t probe = Below(random, text.size());
        if (probe < text.size() && (std::isdigit(static_cast<unsigned char>(text[probe])) != 0))
            at = probe;
    }
    if (at == std::string::npos) {
        text.insert(Below(random, text.size() + 1), Pick(random, Numbers));
        return;
    }
    // From the digit that was hit, both ends widen over the whole literal, sign and exponent
    // included: a probe on the 2 of -12.5e3 replaces all seven characters.
    size_t begin = at;
    size_t end = at;
    const auto inNumber = [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0 || c == '.' || c == 'e' ||
               c == 'E' || c == '-' || c == '+';
    };
    while (begin > 0 && inNumber(text[begin - 1])) --begin;
    while (end < text.size() && inNumber(text[end])) ++end;
    text.replace(begin, end - begin, Pick(random, Numbers));
}

// Gives a key of the text a second time in its object, plainly or written with escapes.
void DuplicateKey(Random& random, std::string& text) {
    // The two quotes nearest before the colon are taken as the key's. In {"hp": 5} the colon is at
    // 5, close at 4 and open at 1, which gives {"hp": 0, "hp": 5}: the added entry comes first and
    // the original value second.
    const size_t colon = RandomOffsetOf(random, text, ':');
    if (colon == std::string::npos) return;
    const size_t close = text.rfind('"', colon);
    // With close at 0, close - 1 would wrap to npos and the next search would cover the whole
    // text.
    if (close == std::string::npos || close == 0) return;
    const size_t open = text.rfind('"', close - 1);
    if (open == std::string::npos) return;
    std::string key = text.substr(open, close - open + 1);
    if (random() % 2 == 0 && key.size() > 2) {
        // The same key with its first character escaped.
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(key[1]));
        key.replace(1, 1, escaped);
    }
    text.insert(open, key + ": 0, ");
}

// A mark already at the start is taken off rather than doubled, so repeated use on one text
// switches it on and off.
void ToggleByteOrderMark(std::string& text) {
    constexpr std::string_view Mark = "\xEF\xBB\xBF";
    if (text.starts_with(Mark)) {
        text.erase(0, Mark.size());
    } else {
        text.insert(0, Mark);
    }
}

void InsertOddBytes(Random& random, std::string& text) {
    static constexpr std::string_view Odd[] = {"\xC3",
                                               "\xFF",
                                               "\xC0\xAF",
                                               "\xED\xA0\x80",
                                               "\xF4\x90\x80\x80",
                                               "\x80",
                                               "\xE2\x82",
                                               "\\ud800",
                                               "\\udc00\\ud800",
                                               "\\u0000",
                                               "\\\"",
                                               "/",
                                               "~",
                                               "~1",
                                               "\\/",
                                               "\\u007e",
                                               "\t",
                                               "\x7f",
                                               "\r\n",
                                               "\xEF\xBB\xBF"};
    // Landing just after a quote often puts the bytes inside a key or string. One time in three,
    // or when there is no quote, any offset will do.
    size_t at = RandomOffsetOf(random, text, '"');
    if (at == std::string::npos || random() % 3 == 0) at = Below(random, text.size());
    // In an empty text `at` is 0 and at + 1 lies past the end, where insert would throw; the min
    // brings it back to 0.
    text.insert(std::min(at + 1, text.size()), Pick(random, Odd));
}

// The new length is below the old one, so at least one byte goes unless the text was already
// empty.
void Truncate(Random& random, std::string& text) {
    text.resize(Below(random, text.size()));
}

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,
                                          unsigned int seed) {
    Random random(seed);
    // Of ten equal choices, 7 to 9 go to libFuzzer's byte mutations, 4 and 5 to odd bytes, 6 to
    // truncation and 0 to 3 to one fault each.
    const unsigned choice = unsigned(random() % 10);
    if (choice >= 7) return LLVMFuzzerMutate(data, size, maxSize);
    std::string text(reinterpret_cast<const char*>(data), size);
    switch (choice) {
        case 0:
            NestDeep(random, text, maxSize);
            break;
        case 1:
            ReplaceNumber(random, text);
            break;
        case 2:
            DuplicateKey(random, text);
            break;
        case 3:
            ToggleByteOrderMark(text);
            break;
        case 4:
        case 5:
            InsertOddBytes(random, text);
            break;
        default:
            Truncate(random, text);
            break;
    }
    // Most helpers grow the text without knowing maxSize, so the cut must come before the copy or
    // memcpy would overrun the buffer.
    if (text.size() > maxSize) text.resize(maxSize);
    std::memcpy(data, text.data(), text.size());
    return text.size();
}
