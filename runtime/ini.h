// The settings text: a small, strict INI dialect, read and edited as text.
//
//   ; a comment        # also a comment
//   [section]          spaces inside and around the brackets are trimmed
//   key = value        spaces around key and value are trimmed
//
// Lines end in \n or \r\n; a UTF-8 byte order mark before the first line is
// not part of it. Spaces here are spaces and tabs. A line that starts with '['
// after its spaces is a section header if it ends with ']' before them, and
// nothing otherwise; a key ends at its line's first '='. Any other line is
// ignored by the reader and kept by the writer, so a file edited by hand
// never loses what we do not know. Names compare exactly. Only the first
// section of a name counts, and in it only the first line of a key. A key
// above every section header belongs to no section.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace rt {

// Whether stored bytes can be read as a settings text at all: within
// settings_size_limit, and free of the control bytes text never holds.
bool ini_is_text(std::string_view bytes);

// The number under [section] key; nullopt when the section or the key is
// missing or the value is not a complete finite number. A number is an
// optional sign, digits with an optional fraction (a digit at least on one
// side of the point: ".5" and "5." are numbers), and an optional exponent
// ("-1", "120", "0.5", "1e+20"), optionally in double quotes. One too large
// for a double, or so small it would read as zero, is none.
std::optional<double> ini_read_number(std::string_view text, std::string_view section,
                                      std::string_view key);

// The value under [section] key as written (spaces around it trimmed, quotes
// kept); nullopt when the section or the key is missing.
std::optional<std::string_view> ini_read_value(std::string_view text, std::string_view section,
                                               std::string_view key);

// The text with [section] key set to value and every other byte kept. An
// existing key keeps its line but for the value itself (the spaces around it
// stay; an empty value is replaced at the line's end); a new key goes after
// the section's last key line, or its header; a new section goes at the end.
// New lines end as the text's first line does (\n when it has no line end),
// and a last line without a line end is given one first (\r\n after a
// carriage return, which a \n would turn into one). Returns the text
// unchanged when section or key is not a name the reader would find (empty,
// blank at either end, a control byte, that is one below 0x20 or 0x7F; for a
// key also an '=' or a first ';', '#' or '[') or value holds a control byte
// other than tab.
std::string ini_write_value(std::string_view text, std::string_view section, std::string_view key,
                            std::string_view value);

}  // namespace rt
