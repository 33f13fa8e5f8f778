#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

// printf-style formats as the system writes them ("%0.1f %@", "%@ %0.2f",
// "ReminderAlert %d", "%ld", "{%g, %g}"). "%@" takes a string; "%c" a
// character's code; numbers are always written with a "." decimal point,
// whatever the user's locale.
using FormatArg = std::variant<std::string, std::int64_t, double>;

std::string formatWithArgs(std::string_view format, const std::vector<FormatArg>& args);

namespace format_detail {
template <class T>
FormatArg toArg(const T& v) {
    if constexpr (std::is_same_v<T, bool>) return std::int64_t(v);
    else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) return std::int64_t(v);
    else if constexpr (std::is_floating_point_v<T>) return double(v);
    else return std::string(v);
}
}  // namespace format_detail

template <class... Args>
std::string stringWithFormat(std::string_view format, const Args&... args) {
    return formatWithArgs(format, {format_detail::toArg(args)...});
}
