/*
 * Implements the non-template helpers, which keep no state between calls. Text parsing and number
 * formatting rest on the private functions at the top: list parsing sends each piece through
 * ParseInt, and compact numbers end in FormatUpToTwoDecimals, reached directly below 1000 and
 * through CompactWithSuffix above. Clipboard, screen and pointer queries go straight to the
 * platform classes.
 */
#include "kit/utilities/ZHelper.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "platform/core/Clipboard.h"
#include "platform/core/Screen.h"
#include "platform/ui/EventSystem.h"

namespace nw {

namespace {

// A fixed ASCII set, so the result does not depend on the locale as std::isspace would.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// A whole piece as a decimal int: white space around it and a leading sign are allowed.
std::optional<std::int32_t> ParseInt(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    // from_chars takes '-' but not '+'.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::int32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed: ec catches text without digits and values outside 32 bits, while end
    // catches leftovers, as in "12x", where parsing stops after 12.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Formats value with at most two decimals, dropping trailing zeros and a bare decimal mark.
// Like single-precision display formatting, the value is first taken to 7 significant
// digits and then rounded half away from zero, so 2.675f shows as 2.68.
std::string FormatUpToTwoDecimals(float value, char decimalPoint) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";

    char buffer[32];
    // Six decimals in scientific form give the seven significant digits: 2.675f becomes
    // "2.675000e+00".
    std::snprintf(buffer, sizeof buffer, "%.6e", static_cast<double>(value));
    std::string_view text(buffer);
    bool negative = text.front() == '-';
    if (negative) text.remove_prefix(1);
    // text is now "d.dddddde<sign><exp>".
    std::string digits;
    digits += text[0];
    // Skips position 1, where the decimal mark stands, so the mark of the C locale in force does
    // not matter.
    digits.append(text.substr(2, 6));
    int exponent = std::atoi(std::string(text.substr(text.find('e') + 1)).c_str());

    // Place the decimal mark: intCount digits before it.
    int intCount = exponent + 1;
    // Values below 1 get leading zeros so that one digit stands before the mark: 0.05 has exponent
    // -2 and intCount -1, and two zeros turn "5000000" into "005000000", read as 0.05.
    if (intCount <= 0) {
        digits.insert(0, static_cast<size_t>(1 - intCount), '0');
        intCount = 1;
    }
    // Guarantees two decimals plus the digit that decides the rounding; 1234567 has seven whole
    // digits and is padded to ten.
    if (static_cast<int>(digits.size()) < intCount + 3) digits.resize(intCount + 3, '0');

    std::string kept = digits.substr(0, intCount + 2);
    // Rounds on the decimal text, carrying through nines: 9.999 keeps "999", the next 9 turns it
    // into "000", and the inserted 1 makes "1000", shown as 10.
    if (digits[intCount + 2] >= '5') {
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0 && kept[i] == '9') kept[i--] = '0';
        if (i >= 0) {
            ++kept[i];
        } else {
            kept.insert(0, 1, '1');
        }
    }

    std::string whole = kept.substr(0, kept.size() - 2);
    std::string fraction = kept.substr(kept.size() - 2);
    size_t firstNonZero = whole.find_first_not_of('0');
    whole = firstNonZero == std::string::npos ? "0" : whole.substr(firstNonZero);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();

    std::string result;
    // A negative value that rounds to zero loses its sign: -0.001 shows as "0".
    if (negative && !(whole == "0" && fraction.empty())) result += '-';
    result += whole;
    if (!fraction.empty()) {
        result += decimalPoint;
        result += fraction;
    }
    return result;
}

// Floors to hundredths before formatting, so a value never shows more than it is: 1999 with unit
// 1000 gives 1.999, then 1.99, and "1.99K". Infinity and NaN get no suffix.
std::string CompactWithSuffix(float number, float unit, const char* suffix) {
    float v = std::floor(number / unit * 100.0f) / 100.0f;
    std::string text = FormatUpToTwoDecimals(v, '.');
    if (std::isfinite(v)) text += suffix;
    return text;
}

}  // namespace

std::vector<std::int32_t> ZHelper::RandomizeWithoutRepeat(std::int32_t minNumber,
                                                          std::int32_t maxNumber,
                                                          std::int32_t outputCount) {
    std::vector<std::int32_t> pool;
    for (std::int64_t n = minNumber; n < maxNumber; ++n) {
        pool.push_back(static_cast<std::int32_t>(n));
    }
    // Taken in 64 bits because the distance between two 32-bit values may not fit in 32.
    std::int64_t count =
        outputCount != 0 ? outputCount : static_cast<std::int64_t>(maxNumber) - minNumber;
    std::vector<std::int32_t> output;
    for (std::int64_t i = 0; i < count && !pool.empty(); ++i) {
        // The upper bound is exclusive for integers, so the index stays inside the pool. Erasing
        // the drawn element is what rules out repeats; each erase shifts the tail, so large pools
        // cost more.
        int index = Random::Range(0, static_cast<int>(pool.size()));
        output.push_back(pool[index]);
        pool.erase(pool.begin() + index);
    }
    return output;
}

std::vector<std::int32_t> ZHelper::ConverStringToIntList(const std::string& s,
                                                         const std::string& separator) {
    if (separator.empty()) {
        throw std::invalid_argument("ConverStringToIntList: the separator is empty");
    }
    std::vector<std::int32_t> result;
    std::string_view rest(s);
    int pieceNumber = 1;
    for (size_t i = rest.find(separator); i != std::string_view::npos;
         i = rest.find(separator), ++pieceNumber) {
        std::string_view piece = rest.substr(0, i);
        std::optional<std::int32_t> value = ParseInt(piece);
        if (!value) {
            throw std::invalid_argument("ConverStringToIntList: piece " +
                                        std::to_string(pieceNumber) + " \"" + std::string(piece) +
                                        "\" of \"" + s + "\" is not an integer");
        }
        result.push_back(*value);
        // Only one character is skipped: a longer separator leaves its tail on the next piece.
        rest = rest.substr(i + 1);
    }
    // The text after the last separator is parsed leniently, so "3,5," yields 3 and 5, and a text
    // without any separator yields its single number or an empty list.
    if (std::optional<std::int32_t> last = ParseInt(rest)) result.push_back(*last);
    return result;
}

std::string ZHelper::ConvertIntListToString(const std::vector<std::int32_t>& intList,
                                            const std::string& separator) {
    std::string result;
    for (size_t i = 0; i < intList.size(); ++i) {
        if (i > 0) result += separator;
        result += std::to_string(intList[i]);
    }
    return result;
}

void ZHelper::CopyToClipboard(const std::string& s) {
    Clipboard::SetText(s);
}

bool ZHelper::IsPointerOverUI() {
    return EventSystem::IsPointerOverUI();
}

bool ZHelper::IsTablet() {
    const float dpi = Screen::GetDpi();
    // Pixels over dots per inch give inches: 1200 by 1600 at 200 dpi is 6 by 8, a diagonal of 10.
    const float w = static_cast<float>(Screen::GetWidth()) / dpi;
    const float h = static_cast<float>(Screen::GetHeight()) / dpi;
    return std::sqrt(w * w + h * h) > 6.5f;
}

std::string ZHelper::NumberToPosition(std::int32_t number) {
    std::string text = std::to_string(number);
    if (number < 0) return text;
    // The last digit picks the suffix: 23 gives 3 and "rd", while 13 is excluded below and falls
    // through to "th".
    int d = number <= 9 ? number : number % 10;
    if (d == 1 && number != 11) return text + "st";
    if (d == 2 && number != 12) return text + "nd";
    if (d == 3 && number != 13) return text + "rd";
    return text + "th";
}

std::string ZHelper::CompactNumberString(float number) {
    // Negative numbers all take this branch, so -5000 shows as "-5000" without a suffix. NaN fails
    // each comparison and reaches the last return.
    if (number < 1000.0f) {
        char point = std::use_facet<std::numpunct<char>>(std::locale()).decimal_point();
        return FormatUpToTwoDecimals(number, point);
    }
    if (number < 1000000.0f) return CompactWithSuffix(number, 1000.0f, "K");
    if (number < 1000000000.0f) return CompactWithSuffix(number, 1000000.0f, "M");
    return CompactWithSuffix(number, 1000000000.0f, "B");
}

}  // namespace nw
