// The number of fields of a plain record, at compile time: how many values
// its braces take. A layout check of a record that an assembly twin reads
// holds it too, so that a field added where the padding was, which moves no
// offset and no size, still stops the build. (An array field counts as its
// elements.)
#pragma once

#include <stddef.h>

namespace field_count_detail {
struct AnyValue {
    template <typename T>
    constexpr operator T() const {
        return T{};
    }
};
}  // namespace field_count_detail

template <typename Record, typename... Values>
constexpr size_t field_count(Values... values) {
    if constexpr (requires { Record{values..., field_count_detail::AnyValue{}}; }) {
        return field_count<Record>(values..., field_count_detail::AnyValue{});
    } else {
        return sizeof...(Values);
    }
}
