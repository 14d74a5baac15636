/*
 * Holds the letter pools and alphabet rules by keyboard code. The pools are written as UTF-8,
 * decoded once on first use and then shared read-only by IsKnown and Pool. Clean and IsLetterOf
 * work on code points without the pools, so a new keyboard needs an entry in Codes and in the pool
 * table, and a branch in IsLetterOf if its script is not Latin.
 */
#include "studio/KeyboardPools.h"

#include <map>

#include "studio/Utf8.h"

namespace studio {
namespace {

constexpr std::u32string_view kSpecialSymbols = U"'- |.\"\u05F2\u05F4\u05F3`";
constexpr std::string_view kLatin = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

const std::map<std::string, std::u32string, std::less<>>& Pools() {
    static const auto pools = [] {
        // Plain letters stand twice and accented ones once, so the French pool has 26 + 26 + 3 =
        // 55 letters.
        const std::string twice = std::string(kLatin) + std::string(kLatin);
        const std::map<std::string, std::string, std::less<>> utf8 = {
            {"en", std::string(kLatin)},
            {"fr", twice + "ÉÈÇ"},
            {"he", "אבגדהוזחטיכלמנסעפצטקרשתאבגדהוזחטיכלמנסעפצטקרשתךםןףץ"},
            {"de", twice + "ÄÖÜ"},
            {"es", twice + "ÁÉÍÓÚÜÑ"},
            {"pt", twice + "ÁÂÃÀÇÉÊÍÓÔÕÚ"},
            {"ru", "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"},
            {"pl", twice + "ĄĆĘŁŃÓŚŹŻ"},
            {"it", twice + "ÀÈÙ"},
            {"ar", "تأبتثجحخدذرزسشصضطظعغفقكلمنهوي"},
            {"jp",
             "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをん"
             "アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン"},
        };
        std::map<std::string, std::u32string, std::less<>> decoded;
        // One element per letter needs code points, as "É" is two bytes in UTF-8. The result is
        // dereferenced unchecked, so each pool text must be valid UTF-8.
        for (const auto& [code, text] : utf8) decoded[code] = *Utf8::Decode(text);
        return decoded;
    }();
    return pools;
}

bool IsUpperLatin(char32_t cp) {
    if (cp >= U'A' && cp <= U'Z') return true;
    // U+00D7 is the multiplication sign, in the middle of the capitals.
    if (cp >= 0xC0 && cp <= 0xDE) return cp != 0xD7;
    // Latin Extended-A alternates capital and small letters, with the parity
    // switching at U+0139 and again at U+014A.
    if (cp >= 0x100 && cp <= 0x137) return cp % 2 == 0;
    // Capitals are odd here, as with U+0141 "Ł"; in the next range they are even, as with U+015A
    // "Ś".
    if (cp >= 0x139 && cp <= 0x148) return cp % 2 == 1;
    if (cp >= 0x14A && cp <= 0x177) return cp % 2 == 0;
    if (cp == 0x178) return true;
    if (cp >= 0x179 && cp <= 0x17E) return cp % 2 == 1;
    return false;
}

// The range starts at U+0400 so that it takes in "Ё" (U+0401), which lies outside the run from "А"
// to "Я".
bool IsCyrillicCapital(char32_t cp) { return cp >= 0x400 && cp <= 0x42F; }
bool IsHebrewLetter(char32_t cp) { return cp >= 0x5D0 && cp <= 0x5EA; }
bool IsArabicLetter(char32_t cp) { return (cp >= 0x621 && cp <= 0x64A) || (cp >= 0x671 && cp <= 0x6D3); }
// U+30FC is the long vowel mark, which kana words use like a letter.
bool IsKana(char32_t cp) { return (cp >= 0x3041 && cp <= 0x3096) || (cp >= 0x30A1 && cp <= 0x30FA) || cp == 0x30FC; }

}  // namespace

const std::vector<std::string>& KeyboardPools::Codes() {
    static const std::vector<std::string> codes = {"en", "fr", "he", "de", "es", "pt", "ru", "pl", "it", "ar", "jp"};
    return codes;
}

bool KeyboardPools::IsKnown(std::string_view keyboard) { return Pools().find(keyboard) != Pools().end(); }

const std::u32string& KeyboardPools::Pool(std::string_view keyboard) {
    const auto found = Pools().find(keyboard);
    return found != Pools().end() ? found->second : Pools().find("en")->second;
}

// An answer made up only of such symbols comes back empty.
std::u32string KeyboardPools::Clean(std::u32string_view answer) {
    std::u32string out;
    for (char32_t cp : answer) {
        if (kSpecialSymbols.find(cp) == std::u32string_view::npos) out.push_back(cp);
    }
    return out;
}

// An unknown code is judged as Latin, in line with Pool's English fallback.
bool KeyboardPools::IsLetterOf(std::string_view keyboard, char32_t cp) {
    if (keyboard == "ru") return IsCyrillicCapital(cp);
    if (keyboard == "he") return IsHebrewLetter(cp);
    if (keyboard == "ar") return IsArabicLetter(cp);
    if (keyboard == "jp") return IsKana(cp);
    return IsUpperLatin(cp);
}

}  // namespace studio
