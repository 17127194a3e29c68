// Paths between the operating system and the program's files, for the windows: the
// core's rule (kalmor::Pfad_als_Text and kalmor::Pfad_nativ in kalmor/text.h) taken
// from and given to Qt strings and std::filesystem paths.
#pragma once

#include <QString>
#include <QStringList>

#include <filesystem>

#include "kalmor/text.h"

namespace kalmor::hauptfenster {

// A path as the user or the system gave it, as the core keeps it.
Text Pfad_als_Text(const QString& pfad);
Text Pfad_als_Text(const std::filesystem::path& pfad);
// The path of the core as the system names it, and for display.
std::filesystem::path Pfad_im_System(const Text& pfad);
QString Pfad_anzeigen(const Text& pfad);

// A text of the core (1252) for display, and back (characters without a 1252 byte become "?").
// A path kept as system bytes inside the text (a caption "KALMOR [" & path & "]") shows as itself.
QString Anzeige(const Text& text1252);
Text Aus_Anzeige(const QString& text);

// The open dialog's filter patterns without regard to letter case ("ka*.dat" also finds
// "KA0815.DAT"), for file systems that compare case.
QStringList Muster_ohne_Gross_Klein(const QString& muster);

} // namespace kalmor::hauptfenster
