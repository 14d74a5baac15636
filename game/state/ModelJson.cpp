#include "game/state/ModelJson.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "game/state/SaveUtilities.h"
#include "game/state/Utf16.h"

namespace game {
namespace {

using Json = nlohmann::json;

template <typename T>
struct Field {
    std::string_view key;
    void (*write)(std::string& out, const T& record);
    bool (*read)(T& record, const Json& value, std::string& error);
};

template <typename T>
struct IsRecord : std::false_type {};
template <typename T>
struct IsVector : std::false_type {};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {};
template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <typename T>
const std::vector<Field<T>>& Fields();

// ---- writing ----

template <typename T>
void WriteValue(std::string& out, const T& value);

template <typename Number>
void WriteNumber(std::string& out, Number value) {
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    out.append(buffer.data(), result.ptr);
}

void WriteString(std::string& out, std::string_view text) {
    out += '"';
    Utilities::AppendJsonEscaped(out, text);
    out += '"';
}

template <typename T>
void WriteValue(std::string& out, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        out += value ? "true" : "false";
    } else if constexpr (std::is_same_v<T, char16_t>) {
        std::string text;
        AppendUtf8(text, value);
        WriteString(out, text);
    } else if constexpr (std::is_enum_v<T>) {
        WriteNumber(out, static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_integral_v<T>) {
        WriteNumber(out, value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        WriteString(out, value);
    } else if constexpr (std::is_same_v<T, std::map<std::string, std::string>>) {
        out += '{';
        bool first = true;
        for (const auto& [key, text] : value) {
            if (!first) out += ',';
            first = false;
            WriteString(out, key);
            out += ':';
            WriteString(out, text);
        }
        out += '}';
    } else if constexpr (IsOptional<T>::value) {
        if (value) {
            WriteValue(out, *value);
        } else {
            out += "null";
        }
    } else if constexpr (IsVector<T>::value) {
        out += '[';
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (i > 0) out += ',';
            WriteValue(out, value[i]);
        }
        out += ']';
    } else {
        static_assert(IsRecord<T>::value, "no JSON form for this type");
        out += '{';
        bool first = true;
        for (const auto& field : Fields<T>()) {
            if (!first) out += ',';
            first = false;
            out += '"';
            out += field.key;
            out += "\":";
            field.write(out, value);
        }
        out += '}';
    }
}

// ---- reading ----

template <typename T>
bool ReadValue(const Json& node, T& value, std::string& error);

template <typename Integer>
bool ReadInteger(const Json& node, Integer& value, std::string& error) {
    using Limits = std::numeric_limits<Integer>;
    if (node.is_number_integer()) {
        if (node.is_number_unsigned()) {
            const auto v = node.get<std::uint64_t>();
            if (v <= static_cast<std::uint64_t>(Limits::max())) {
                value = static_cast<Integer>(v);
                return true;
            }
        } else {
            const auto v = node.get<std::int64_t>();
            if (v >= static_cast<std::int64_t>(Limits::min()) && v <= static_cast<std::int64_t>(Limits::max())) {
                value = static_cast<Integer>(v);
                return true;
            }
        }
        error = "integer out of range: " + node.dump();
        return false;
    }
    if (node.is_number_float()) {
        const double v = node.get<double>();
        if (std::trunc(v) == v && v >= static_cast<double>(Limits::min()) && v < -static_cast<double>(Limits::min())) {
            value = static_cast<Integer>(v);
            return true;
        }
    }
    if (node.is_string()) {
        const auto& text = node.get_ref<const std::string&>();
        Integer v{};
        const auto result = std::from_chars(text.data(), text.data() + text.size(), v);
        if (result.ec == std::errc() && result.ptr == text.data() + text.size()) {
            value = v;
            return true;
        }
    }
    error = "not an integer: " + node.dump();
    return false;
}

template <typename T>
bool ReadRecord(const Json& node, T& record, std::string& error) {
    if (!node.is_object()) {
        error = "not an object";
        return false;
    }
    static const auto byKey = [] {
        std::unordered_map<std::string_view, const Field<T>*> map;
        for (const auto& field : Fields<T>()) map.emplace(field.key, &field);
        return map;
    }();
    T fresh{};
    for (const auto& [key, value] : node.items()) {
        const auto found = byKey.find(key);
        // Unknown keys come from other versions of the game; skip them.
        if (found == byKey.end() || value.is_null()) continue;
        if (!found->second->read(fresh, value, error)) {
            error = std::string(key) + ": " + error;
            return false;
        }
    }
    record = std::move(fresh);
    return true;
}

template <typename T>
bool ReadValue(const Json& node, T& value, std::string& error) {
    if constexpr (std::is_same_v<T, bool>) {
        if (node.is_boolean()) {
            value = node.get<bool>();
            return true;
        }
        if (node.is_string() && (node == "true" || node == "false")) {
            value = node == "true";
            return true;
        }
        error = "not a boolean: " + node.dump();
        return false;
    } else if constexpr (std::is_same_v<T, char16_t>) {
        if (node.is_string()) {
            const std::u16string units = ToUtf16(node.get_ref<const std::string&>());
            if (units.size() == 1) {
                value = units[0];
                return true;
            }
        }
        error = "not a one-character string: " + node.dump();
        return false;
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        if (!ReadInteger(node, raw, error)) return false;
        value = static_cast<T>(raw);
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        return ReadInteger(node, value, error);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!node.is_string()) {
            error = "not a string: " + node.dump();
            return false;
        }
        value = node.get<std::string>();
        return true;
    } else if constexpr (std::is_same_v<T, std::map<std::string, std::string>>) {
        if (!node.is_object()) {
            error = "not an object";
            return false;
        }
        T map;
        for (const auto& [key, text] : node.items()) {
            if (text.is_null()) continue;
            if (!text.is_string()) {
                error = std::string(key) + ": not a string";
                return false;
            }
            map.emplace(key, text.template get<std::string>());
        }
        value = std::move(map);
        return true;
    } else if constexpr (IsOptional<T>::value) {
        if (node.is_null()) {
            value.reset();
            return true;
        }
        typename T::value_type inner{};
        if (!ReadValue(node, inner, error)) return false;
        value = std::move(inner);
        return true;
    } else if constexpr (IsVector<T>::value) {
        if (!node.is_array()) {
            error = "not an array";
            return false;
        }
        T list;
        list.reserve(node.size());
        for (std::size_t i = 0; i < node.size(); ++i) {
            typename T::value_type element{};
            if (!ReadValue(node[i], element, error)) {
                error = "[" + std::to_string(i) + "] " + error;
                return false;
            }
            list.push_back(std::move(element));
        }
        value = std::move(list);
        return true;
    } else {
        static_assert(IsRecord<T>::value, "no JSON form for this type");
        return ReadRecord(node, value, error);
    }
}

// ---- the records' fields, in declaration order ----

template <typename T>
struct MemberOf;
template <typename C, typename M>
struct MemberOf<M C::*> {
    using Class = C;
    using Type = M;
};

template <auto Member>
Field<typename MemberOf<decltype(Member)>::Class> F(std::string_view key) {
    using C = typename MemberOf<decltype(Member)>::Class;
    using M = typename MemberOf<decltype(Member)>::Type;
    return {key, [](std::string& out, const C& record) { WriteValue<M>(out, record.*Member); },
            [](C& record, const Json& value, std::string& error) { return ReadValue<M>(value, record.*Member, error); }};
}

template <>
struct IsRecord<QuestionProgress> : std::true_type {};
template <>
struct IsRecord<LevelProgress> : std::true_type {};
template <>
struct IsRecord<ChampionObject> : std::true_type {};
template <>
struct IsRecord<LevelsDataBase> : std::true_type {};
template <>
struct IsRecord<HeartNotificationObject> : std::true_type {};
template <>
struct IsRecord<RetentionNotificationObject> : std::true_type {};
template <>
struct IsRecord<OurGamesObject> : std::true_type {};

template <>
const std::vector<Field<QuestionProgress>>& Fields() {
    using Q = QuestionProgress;
    static const std::vector<Field<Q>> fields = {
        F<&Q::imageName>("imageName"),
        F<&Q::nation>("nation"),
        F<&Q::position>("position"),
        F<&Q::categoryId>("categoryId"),
        F<&Q::isDone>("isDone"),
        F<&Q::timeNextLifeURL>("timeNextLifeURL"),
        F<&Q::timeNextLifeLocal>("timeNextLifeLocal"),
        F<&Q::answer>("answer"),
        F<&Q::keyboardLang>("keyboardLang"),
        F<&Q::lifeNum>("lifeNum"),
        F<&Q::id>("id"),
        F<&Q::topicId>("topicId"),
        F<&Q::word>("word"),
        F<&Q::wordColorState>("wordColorState"),
        F<&Q::letters>("letters"),
        F<&Q::lettersColorState>("lettersColorState"),
        F<&Q::hasFullLogo>("hasFullLogo"),
        F<&Q::rows>("rows"),
        F<&Q::extraFrames>("extraFrames"),
        F<&Q::frameShow>("frameShow"),
    };
    return fields;
}

template <>
const std::vector<Field<LevelProgress>>& Fields() {
    using L = LevelProgress;
    static const std::vector<Field<L>> fields = {
        F<&L::imageName>("imageName"),
        F<&L::titleLang>("titleLang"),
        F<&L::categoryId>("categoryId"),
        F<&L::isSpecialLevel>("isSpecialLevel"),
        F<&L::isVip>("isVip"),
        F<&L::levelNum>("levelNum"),
        F<&L::order>("order"),
        F<&L::topicId>("topicId"),
        F<&L::doneCount>("doneCount"),
        F<&L::starAmount>("starAmount"),
        F<&L::coinAmount>("coinAmount"),
        F<&L::levelState>("levelState"),
        F<&L::levels>("levels"),
        F<&L::id>("id"),
        F<&L::minVersion>("minVersion"),
    };
    return fields;
}

template <>
const std::vector<Field<ChampionObject>>& Fields() {
    using C = ChampionObject;
    static const std::vector<Field<C>> fields = {
        F<&C::questionSolved>("questionSolved"),
        F<&C::levelProgress>("levelProgress"),
        F<&C::needsToTakePrize>("needsToTakePrize"),
        F<&C::isFromVideo>("isFromVideo"),
        F<&C::needsToDelete>("needsToDelete"),
    };
    return fields;
}

template <>
const std::vector<Field<LevelsDataBase>>& Fields() {
    using D = LevelsDataBase;
    static const std::vector<Field<D>> fields = {
        F<&D::levelProgresses>("levelProgresses"),
        F<&D::dataBase>("dataBase"),
        F<&D::version>("version"),
        F<&D::stars>("stars"),
        F<&D::questionSolved>("questionSolved"),
        F<&D::allTimeStars>("allTimeStars"),
        F<&D::weekStars>("weekStars"),
        F<&D::monthStars>("monthStars"),
        F<&D::championObject>("championObject"),
        F<&D::championQuestionSolvedDay>("championQuestionSolvedDay"),
        F<&D::championObjectQuestionList>("championObjectQuestionList"),
    };
    return fields;
}

template <>
const std::vector<Field<HeartNotificationObject>>& Fields() {
    using H = HeartNotificationObject;
    static const std::vector<Field<H>> fields = {
        F<&H::id>("id"),
        F<&H::topicId>("topicId"),
        F<&H::timeToSend>("timeToSend"),
        F<&H::isCurrentNotification>("isCurrentNotification"),
    };
    return fields;
}

template <>
const std::vector<Field<RetentionNotificationObject>>& Fields() {
    using R = RetentionNotificationObject;
    static const std::vector<Field<R>> fields = {
        F<&R::notificationName>("notificationName"),
        F<&R::bonusCoins>("bonusCoins"),
        F<&R::isRepeat>("isRepeat"),
        F<&R::isNeedToTake>("isNeedToTake"),
        F<&R::isTookBonus>("isTookBonus"),
        F<&R::timeToTake>("timeToTake"),
    };
    return fields;
}

template <>
const std::vector<Field<OurGamesObject>>& Fields() {
    using O = OurGamesObject;
    static const std::vector<Field<O>> fields = {
        F<&O::bundle>("bundle"),
        F<&O::isTookCoins>("isTookCoins"),
    };
    return fields;
}

template <typename T>
std::string ListToText(const std::vector<T>& list) {
    std::string out;
    WriteValue(out, list);
    return out;
}

template <typename T>
bool ListFromJson(const Json& node, std::vector<T>& list, std::string& error) {
    std::vector<T> read;
    if (!ReadValue(node, read, error)) return false;
    list = std::move(read);
    return true;
}

}  // namespace

std::string ToJsonText(const std::vector<LevelsDataBase>& list) { return ListToText(list); }
std::string ToJsonText(const std::vector<HeartNotificationObject>& list) { return ListToText(list); }
std::string ToJsonText(const std::vector<RetentionNotificationObject>& list) { return ListToText(list); }
std::string ToJsonText(const std::vector<OurGamesObject>& list) { return ListToText(list); }

bool FromJson(const Json& node, std::vector<LevelsDataBase>& list, std::string& error) {
    return ListFromJson(node, list, error);
}
bool FromJson(const Json& node, std::vector<HeartNotificationObject>& list, std::string& error) {
    return ListFromJson(node, list, error);
}
bool FromJson(const Json& node, std::vector<RetentionNotificationObject>& list, std::string& error) {
    return ListFromJson(node, list, error);
}
bool FromJson(const Json& node, std::vector<OurGamesObject>& list, std::string& error) {
    return ListFromJson(node, list, error);
}

}  // namespace game
