// A second reading of the settings dialect, written from runtime/ini.h's
// description alone and sharing no code with runtime/ini.cpp, for the fuzzer
// to hold the two against each other. Plain and slow: a text is split into
// whole lines first.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace model {

// What ini_read_number gives.
std::optional<double> read(std::string_view text, std::string_view section, std::string_view key);

// Whether ini_write_value sets this key to this value or leaves the text as
// it is.
bool writable(std::string_view section, std::string_view key, std::string_view value);

// What ini_write_value gives.
std::string write(std::string_view text, std::string_view section, std::string_view key,
                  std::string_view value);

// The section and key names in a text, in order, for a fuzzer to ask for.
std::vector<std::string> names_in(std::string_view text);

}  // namespace model
