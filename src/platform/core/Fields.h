#pragma once

#include "platform/core/CopyMap.h"
#include "platform/core/Ref.h"

#include <cstddef>
#include <tuple>
#include <type_traits>

namespace Engine {

// One configurable field of a class: its name (for messages and tests) and where it sits.
template <typename Class, typename Member>
struct Field {
    const char* name;
    Member Class::*member;
};

template <typename T>
concept HasFields = requires { T::Fields(); };

namespace detail {

template <typename T>
struct IsRef : std::false_type {};
template <typename T>
struct IsRef<Ref<T>> : std::true_type {};

template <typename T>
concept ObjectPointer = std::is_pointer_v<T> && std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<T>>>;

template <typename T>
concept Sequence = requires(T& t) {
    typename T::value_type;
    t.size();
    t[std::size_t{0}];
} && !requires { typename T::traits_type; }  // strings are values
                     && !std::is_same_v<typename T::value_type, bool>;  // bit vectors too

template <typename T>
concept Mapping = requires { typename T::mapped_type; typename T::key_type; };

}  // namespace detail

template <typename T>
void CopyFields(T& to, const T& from, const CopyMap& map);

// Copies one field as a scene copy does: a reference to an object inside the copied tree is pointed
// at that object's copy, every other value is copied as it is.
template <typename T>
void CopyField(T& to, const T& from, const CopyMap& map) {
    if constexpr (detail::IsRef<T>::value) {
        to = T::FromHandle(map.Redirect(from.handle()));
    } else if constexpr (detail::ObjectPointer<T>) {
        to = from ? static_cast<T>(Object::Lookup(map.Redirect(from->handle()))) : nullptr;
    } else if constexpr (HasFields<T>) {
        CopyFields(to, from, map);
    } else if constexpr (detail::Mapping<T>) {
        to.clear();
        for (const auto& [key, value] : from) CopyField(to[key], value, map);
    } else if constexpr (detail::Sequence<T>) {
        if constexpr (requires { to.resize(from.size()); }) to.resize(from.size());
        for (std::size_t i = 0; i < from.size(); ++i) CopyField(to[i], from[i], map);
    } else {
        to = from;
    }
}

// Copies the declared fields of `from` into `to`; what a class does not declare keeps its default.
template <typename T>
void CopyFields(T& to, const T& from, const CopyMap& map) {
    std::apply([&](const auto&... f) { (CopyField(to.*(f.member), from.*(f.member), map), ...); }, T::Fields());
}

}  // namespace Engine

// ENGINE_FIELDS(Type, Base, field, ...) declares, inside Type, the fields a copy takes over: Base's,
// then the ones named. A class that declares none of its own cannot be copied, so a new component is
// not copied half by a base's list. ENGINE_STRUCT_FIELDS(Type, field, ...) does the same for a plain
// struct held in a component's field. Either opens a public section.
#define ENGINE_FIELDS(Type, Base, ...)                                                              \
public:                                                                                             \
    using FieldsOwner = Type;                                                                       \
    static constexpr auto Fields() {                                                                \
        return std::tuple_cat(Base::Fields(), std::make_tuple(ENGINE_FIELD_LIST(Type, __VA_ARGS__))); \
    }

#define ENGINE_STRUCT_FIELDS(Type, ...) \
    static constexpr auto Fields() { return std::make_tuple(ENGINE_FIELD_LIST(Type, __VA_ARGS__)); }

#define ENGINE_FIELD_PARENS ()
// Enough rescans for 64 fields.
#define ENGINE_FIELD_EXPAND(...) ENGINE_FIELD_EXPAND3(ENGINE_FIELD_EXPAND3(ENGINE_FIELD_EXPAND3(ENGINE_FIELD_EXPAND3(__VA_ARGS__))))
#define ENGINE_FIELD_EXPAND3(...) ENGINE_FIELD_EXPAND2(ENGINE_FIELD_EXPAND2(ENGINE_FIELD_EXPAND2(ENGINE_FIELD_EXPAND2(__VA_ARGS__))))
#define ENGINE_FIELD_EXPAND2(...) ENGINE_FIELD_EXPAND1(ENGINE_FIELD_EXPAND1(ENGINE_FIELD_EXPAND1(ENGINE_FIELD_EXPAND1(__VA_ARGS__))))
#define ENGINE_FIELD_EXPAND1(...) __VA_ARGS__
#define ENGINE_FIELD_LIST(Type, ...) __VA_OPT__(ENGINE_FIELD_EXPAND(ENGINE_FIELD_ONE(Type, __VA_ARGS__)))
#define ENGINE_FIELD_ONE(Type, f, ...) \
    ::Engine::Field<Type, decltype(Type::f)>{#f, &Type::f} __VA_OPT__(, ENGINE_FIELD_AGAIN ENGINE_FIELD_PARENS(Type, __VA_ARGS__))
#define ENGINE_FIELD_AGAIN() ENGINE_FIELD_ONE
