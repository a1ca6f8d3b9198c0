#pragma once
// The record serializer: plain records to compact JSON text by their public members and
// back. A record type describes its members once, in declaration order, fields first and
// then properties (that is the order they are written in):
//
//   template <> struct RecordTraits<PlayerData> {
//     static void Describe(RecordSchema<PlayerData>& s) {
//       s.Field("Level", &PlayerData::Level)
//        .Property("level", &PlayerData::level, &PlayerData::setLevel);
//     }
//   };
//   std::string text = RecordJson::ToJson(player);
//   RecordReadResult r = RecordJson::FromJson(text, player);
//
// Writing: integers in decimal; floats in the shortest text that reads back to the same
// 32-bit value, with ".0" on whole numbers ("0.0", "0.5", "3.0"); flags true / false; texts as
// JSON strings (std::optional<std::string> empty as null); enumerations as their numbers;
// 2- and 3-vectors as {"x":..,"y":..[,"z":..]}; vectors as arrays; nested records as objects;
// std::optional of anything empty as null. No blanks or line breaks.
//
// Reading: the record keeps its constructor defaults; the text's members are applied in the
// order they appear; a name matches a member of exactly that name, or else the first whose
// name differs only in ASCII case; unknown members are skipped; properties are assigned
// through their setters. A member whose value does not fit its type is skipped and reported.
#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/math.h"

// Parsed JSON that keeps the members in the order of the text.
using OrderedJson = nlohmann::ordered_json;

template <class T>
class RecordSchema;

// Specialize with `static void Describe(RecordSchema<T>&)` to make T a record.
template <class T>
struct RecordTraits;

template <class T>
concept JsonRecordType = requires(RecordSchema<T>& s) {
  RecordTraits<T>::Describe(s);
};

namespace record_json {

void WriteFloat(float value, std::string& out);
void WriteDouble(double value, std::string& out);
void WriteText(std::string_view text, std::string& out);
bool SameNameIgnoringCase(std::string_view a, std::string_view b);
bool ReadFloatingPoint(const OrderedJson& j, double& out, std::string& error);
// A number for a float member; a finite value past the float range is refused.
bool ReadFloat(const OrderedJson& j, float& out, std::string& error);
bool ReadInteger(const OrderedJson& j, long long minValue, long long maxValue, long long& out,
                 std::string& error);
// A bad value for an error text: its type and the start of its JSON text, at most `limit`
// characters and "..." when cut. Built without recursion, so a value nested a hundred
// thousand levels deep (a hostile store) is described as cheaply as a flat one.
std::string Describe(const OrderedJson& j, std::size_t limit = 40);

template <class V>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};
template <class V>
struct IsOptional : std::false_type {};
template <class E>
struct IsOptional<std::optional<E>> : std::true_type {};

template <class V>
void WriteValue(const V& v, std::string& out);
template <class V>
bool ReadValue(const OrderedJson& j, V& out, std::string& error);

}  // namespace record_json

// The serialized members of T, in declaration order.
template <class T>
class RecordSchema {
 public:
  struct Member {
    std::string name;
    std::function<void(const T&, std::string&)> write;
    // Empty for a read-only property: written, never read.
    std::function<bool(T&, const OrderedJson&, std::string&)> read;
  };

  template <class V>
  RecordSchema& Field(std::string name, V T::*member) {
    members_.push_back(
        {std::move(name),
         [member](const T& r, std::string& out) { record_json::WriteValue(r.*member, out); },
         [member](T& r, const OrderedJson& j, std::string& error) {
           return record_json::ReadValue(j, r.*member, error);
         }});
    return *this;
  }

  // A property read through its getter and assigned through its setter, which may notify.
  template <class G, class S>
  RecordSchema& Property(std::string name, G (T::*getter)() const, void (T::*setter)(S)) {
    using V = std::remove_cvref_t<G>;
    members_.push_back(
        {std::move(name),
         [getter](const T& r, std::string& out) { record_json::WriteValue<V>((r.*getter)(), out); },
         [setter](T& r, const OrderedJson& j, std::string& error) {
           V value{};
           if (!record_json::ReadValue(j, value, error)) return false;
           (r.*setter)(std::move(value));
           return true;
         }});
    return *this;
  }
  template <class G>
  RecordSchema& Property(std::string name, G (T::*getter)() const) {
    using V = std::remove_cvref_t<G>;
    members_.push_back(
        {std::move(name),
         [getter](const T& r, std::string& out) { record_json::WriteValue<V>((r.*getter)(), out); },
         {}});
    return *this;
  }

  const std::vector<Member>& members() const { return members_; }

  // Exact name first, then the first member whose name differs only in case.
  const Member* Match(std::string_view name) const {
    for (const Member& m : members_) {
      if (m.name == name) return &m;
    }
    for (const Member& m : members_) {
      if (record_json::SameNameIgnoringCase(m.name, name)) return &m;
    }
    return nullptr;
  }

  static const RecordSchema& Get() {
    static const RecordSchema schema = [] {
      RecordSchema s;
      RecordTraits<T>::Describe(s);
      return s;
    }();
    return schema;
  }

 private:
  std::vector<Member> members_;
};

struct RecordReadResult {
  enum class Kind {
    Record,   // the text held an object; it was applied
    Null,     // the text was the JSON null: no record
    Invalid,  // not JSON, or not an object: nothing was applied
  };
  Kind kind = Kind::Invalid;
  std::string error;                    // why the text was Invalid
  std::vector<std::string> mismatched;  // "member: reason" for skipped values of a record

  bool isRecord() const { return kind == Kind::Record; }
  // A record read with nothing skipped for a bad value.
  bool clean() const { return kind == Kind::Record && mismatched.empty(); }
};

namespace record_json {

template <JsonRecordType T>
void WriteRecord(const T& record, std::string& out) {
  out += '{';
  bool first = true;
  for (const auto& m : RecordSchema<T>::Get().members()) {
    if (!first) out += ',';
    first = false;
    WriteText(m.name, out);
    out += ':';
    m.write(record, out);
  }
  out += '}';
}

template <JsonRecordType T>
void ApplyRecord(const OrderedJson& object, T& record, std::vector<std::string>& mismatched) {
  const RecordSchema<T>& schema = RecordSchema<T>::Get();
  for (auto it = object.begin(); it != object.end(); ++it) {
    const auto* member = schema.Match(it.key());
    if (!member || !member->read) continue;
    std::string error;
    if (!member->read(record, it.value(), error)) mismatched.push_back(it.key() + ": " + error);
  }
}

template <class V>
void WriteValue(const V& v, std::string& out) {
  if constexpr (std::is_same_v<V, bool>) {
    out += v ? "true" : "false";
  } else if constexpr (std::is_enum_v<V>) {
    out += std::to_string(static_cast<long long>(v));
  } else if constexpr (std::is_integral_v<V>) {
    out += std::to_string(v);
  } else if constexpr (std::is_same_v<V, float>) {
    WriteFloat(v, out);
  } else if constexpr (std::is_floating_point_v<V>) {
    WriteDouble(static_cast<double>(v), out);
  } else if constexpr (std::is_convertible_v<const V&, std::string_view>) {
    WriteText(std::string_view(v), out);
  } else if constexpr (std::is_same_v<V, engine::Vec2>) {
    out += "{\"x\":";
    WriteFloat(v.x, out);
    out += ",\"y\":";
    WriteFloat(v.y, out);
    out += '}';
  } else if constexpr (std::is_same_v<V, engine::Vec3>) {
    out += "{\"x\":";
    WriteFloat(v.x, out);
    out += ",\"y\":";
    WriteFloat(v.y, out);
    out += ",\"z\":";
    WriteFloat(v.z, out);
    out += '}';
  } else if constexpr (IsOptional<V>::value) {
    if (v) {
      WriteValue(*v, out);
    } else {
      out += "null";
    }
  } else if constexpr (IsVector<V>::value) {
    out += '[';
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (i) out += ',';
      WriteValue<typename V::value_type>(v[i], out);
    }
    out += ']';
  } else {
    static_assert(JsonRecordType<V>, "no JSON form for this type: give it RecordTraits");
    WriteRecord(v, out);
  }
}

template <class V>
bool ReadValue(const OrderedJson& j, V& out, std::string& error) {
  if constexpr (std::is_same_v<V, bool>) {
    if (!j.is_boolean()) return error = "expected true or false, got " + Describe(j), false;
    out = j.get<bool>();
  } else if constexpr (std::is_enum_v<V>) {
    using U = std::underlying_type_t<V>;
    long long n = 0;
    if (!ReadInteger(j, std::numeric_limits<U>::min(), std::numeric_limits<U>::max(), n, error)) {
      return false;
    }
    out = static_cast<V>(n);
  } else if constexpr (std::is_integral_v<V>) {
    long long n = 0;
    constexpr long long lo =
        std::is_signed_v<V> ? static_cast<long long>(std::numeric_limits<V>::min()) : 0;
    constexpr long long hi = sizeof(V) >= sizeof(long long)
                                 ? std::numeric_limits<long long>::max()
                                 : static_cast<long long>(std::numeric_limits<V>::max());
    if (!ReadInteger(j, lo, hi, n, error)) return false;
    out = static_cast<V>(n);
  } else if constexpr (std::is_same_v<V, float>) {
    if (!ReadFloat(j, out, error)) return false;
  } else if constexpr (std::is_floating_point_v<V>) {
    double d = 0.0;
    if (!ReadFloatingPoint(j, d, error)) return false;
    out = static_cast<V>(d);
  } else if constexpr (std::is_same_v<V, std::string>) {
    // A plain text cannot be absent: null reads as the empty text.
    if (j.is_null()) {
      out.clear();
      return true;
    }
    if (!j.is_string()) return error = "expected a text, got " + Describe(j), false;
    out = j.get<std::string>();
  } else if constexpr (std::is_same_v<V, engine::Vec2> || std::is_same_v<V, engine::Vec3>) {
    if (!j.is_object()) return error = "expected an object of x, y, z, got " + Describe(j), false;
    constexpr int n = std::is_same_v<V, engine::Vec3> ? 3 : 2;
    const char* names[] = {"x", "y", "z"};
    for (int i = 0; i < n; ++i) {
      const auto it = j.find(names[i]);
      if (it == j.end()) continue;
      if (!ReadFloat(*it, out[i], error))
        return error = std::string(names[i]) + ": " + error, false;
    }
  } else if constexpr (IsOptional<V>::value) {
    if (j.is_null()) {
      out.reset();
      return true;
    }
    typename V::value_type value{};
    if (!ReadValue(j, value, error)) return false;
    out = std::move(value);
  } else if constexpr (IsVector<V>::value) {
    if (j.is_null()) {
      out.clear();
      return true;
    }
    if (!j.is_array()) return error = "expected an array, got " + Describe(j), false;
    V list;
    list.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      typename V::value_type item{};
      if (!ReadValue(j[i], item, error))
        return error = "[" + std::to_string(i) + "] " + error, false;
      list.push_back(std::move(item));
    }
    out = std::move(list);
  } else {
    static_assert(JsonRecordType<V>, "no JSON form for this type: give it RecordTraits");
    if (j.is_null()) {
      out = V{};
      return true;
    }
    if (!j.is_object()) return error = "expected an object, got " + Describe(j), false;
    V record{};
    std::vector<std::string> mismatched;
    ApplyRecord(j, record, mismatched);
    if (!mismatched.empty()) return error = mismatched.front(), false;
    out = std::move(record);
  }
  return true;
}

// Parses text; nullopt with `error` set when it is not JSON.
std::optional<OrderedJson> Parse(std::string_view text, std::string& error);

}  // namespace record_json

class RecordJson {
 public:
  RecordJson() = delete;

  // The compact JSON text of any supported value (a record, a flag, a number, a list...).
  template <class V>
  static std::string ToJson(const V& value) {
    std::string out;
    record_json::WriteValue(value, out);
    return out;
  }
  // The same text indented by four blanks per level.
  template <class V>
  static std::string ToJson(const V& value, bool prettyPrint) {
    std::string compact = ToJson(value);
    if (!prettyPrint) return compact;
    return Indent(compact);
  }

  // Applies the members of `text` to `record` (see the reading rules above).
  template <JsonRecordType T>
  static RecordReadResult FromJson(std::string_view text, T& record) {
    RecordReadResult result;
    auto parsed = record_json::Parse(text, result.error);
    if (!parsed) return result;
    if (parsed->is_null()) {
      result.kind = RecordReadResult::Kind::Null;
      return result;
    }
    if (!parsed->is_object()) {
      result.error = "expected an object, got " + record_json::Describe(*parsed);
      return result;
    }
    result.kind = RecordReadResult::Kind::Record;
    record_json::ApplyRecord(*parsed, record, result.mismatched);
    return result;
  }

  // Any supported value; false with `error` set when the text is not JSON or does not fit.
  template <class V>
  static bool ValueFromJson(std::string_view text, V& out, std::string& error) {
    auto parsed = record_json::Parse(text, error);
    if (!parsed) return false;
    return record_json::ReadValue(*parsed, out, error);
  }

 private:
  static std::string Indent(const std::string& compact);
};
