// Text of the core: bytes in Windows-1252.
//
// Every file the system reads or writes (the Graphikdatei, the settings file,
// the boundary file) is 8-bit text in Windows-1252, and the core keeps it so:
// keywords, labels, titles, settings values and paths are `Text`, a
// std::string of 1252 bytes, compared by byte. Only the edges convert: the
// windows for display (Nach_Utf8 / Von_Utf8) and the file layer when it hands
// a path to the operating system (Pfad_nativ).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kalmor {

using Text = std::string;

// Upper case of one 1252 byte: a-z, the accented small letters (ä -> Ä,
// ö -> Ö, ü -> Ü, ...), š, œ, ž, ÿ. ß and every other byte stay.
char Grossbuchstabe_1252(char c) noexcept;
Text Grossbuchstaben_1252(std::string_view text);

// Blanks (only " ", as the profile and file readers trim) removed at both ends.
std::string_view Trimme(std::string_view text) noexcept;
std::string_view Trimme_links(std::string_view text) noexcept;
std::string_view Trimme_rechts(std::string_view text) noexcept;

// 1252 -> UTF-8, every byte has a character (the five unassigned bytes
// 0x81, 0x8D, 0x8F, 0x90, 0x9D map to the C1 controls of the same value).
std::string Nach_Utf8(std::string_view text1252);
// UTF-8 -> 1252; nothing when the text is not valid UTF-8 or holds a
// character without a 1252 byte.
std::optional<Text> Von_Utf8(std::string_view utf8);
// As Von_Utf8, but a character without a 1252 byte (or an invalid sequence)
// becomes "?": for texts that are only shown or written, never for paths.
Text Von_Utf8_ersetzend(std::string_view utf8);

// Paths between the operating system (UTF-8 bytes) and the core. A path becomes
// title line 1 and an entry of the recent-file list, so the core keeps it in 1252
// where every character has a 1252 byte, and otherwise as the bytes the system gave.
// Pfad_als_Text is that rule; Pfad_nativ undoes exactly it (a path in 1252 is
// converted, kept system bytes are passed on as they are). One rule for every caller.
Text Pfad_als_Text(std::string_view systembytes);
std::filesystem::path Pfad_nativ(std::string_view pfad);

}  // namespace kalmor
