/*
 * Turns the outcome of a save, or the errno of a failed read, into German sentences for the user,
 * encoded in Windows-1252. A save that was written gets its reservations from Schreibvorbehalte, a
 * failed one its reasons from Schreibfehlergrund, which Lesefehlergrund also borrows for reading.
 * Both build their text sentence by sentence through Satz and end with where a displaced version
 * was kept. The sentences mostly call the file "sie", so the text around them has to name it.
 */
#include "kalmor/schreibmeldungen.h"

#include <cerrno>
#include <string_view>

#include "kalmor/text.h"

namespace kalmor {

namespace {

// An empty sentence adds nothing, not even a space, so the result of Aufbewahrungssatz can be
// passed in unchecked.
void Satz(std::string& text, std::string_view satz) {
    if (satz.empty()) return;
    if (!text.empty()) text += ' ';
    text += satz;
}

}  // namespace

// 1252: "ä" is 0xE4, "ö" 0xF6, "ü" 0xFC, "ß" 0xDF.

std::string Schreibvorbehalte(const Schreibergebnis& e) {
    if (e.ausgang != Schreibausgang::Geschrieben) return {};
    std::string text;
    if (e.nicht_auf_dem_Datentraeger) {
        Satz(text, "Der neue Inhalt steht in der Datei, ist aber vielleicht noch nicht auf dem Datentr\xE4ger gesichert"
                   " (der Ordner lie\xDF sich nicht sichern).");
    }
    if (e.besitzer_geaendert) Satz(text, "Besitzer oder Gruppe der bisherigen Datei konnten nicht beibehalten werden.");
    if (e.attribute_verloren) {
        // The literal is split after the escape because a hex escape takes in every hex digit that
        // follows: unsplit, the "be" of "bernommen" would become part of it.
        Satz(text, "Zugriffsrechte (ACL) oder erweiterte Attribute der bisherigen Datei konnten nicht \xFC"
                   "bernommen werden.");
    }
    // Tested before rechte_enger alone, which is set in this case too and would give the wrong
    // reason.
    if (e.rechte_enger && e.rechte_unbekannt) {
        Satz(text, "Sie gibt anderen Nutzern weniger Zugriffsrechte als die bisherige Datei: Welche Rechte die beim \xD6"
                   "ffnen gelesene Datei hatte, ist nicht bekannt, deshalb ist sie nur f\xFCr Sie zug\xE4nglich.");
    } else if (e.rechte_enger) {
        Satz(text, "Sie gibt anderen Nutzern weniger Zugriffsrechte als die bisherige Datei, denn sie erh\xE4lt nie"
                   " mehr Rechte als die beim \xD6" "ffnen gelesene Datei und ohne deren Gruppe keine Gruppenrechte.");
    }
    // At most one of these three applies, since the save sets them from a single look at the
    // target.
    if (e.gleich_ersetzt) Satz(text, "Gleich danach hat ein anderes Programm sie durch eine eigene Fassung ersetzt.");
    if (e.gleich_entfernt) Satz(text, "Gleich danach hat ein anderes Programm sie entfernt.");
    if (e.danach_ungeprueft) Satz(text, "Ob sie gleich danach noch dort stand, l\xE4" "sst sich nicht pr\xFC" "fen.");
    Satz(text, Aufbewahrungssatz(e));
    return text;
}

std::string Schreibfehlergrund(const Schreibergebnis& e) {
    if (e.gut()) return {};
    std::string text;
    if (e.ausgang == Schreibausgang::Fremd) {
        Satz(text, "Ihr Name ist ein Eintrag eines anderen Nutzers, dem das Programm nicht folgt.");
    }
    // Write protection with EPERM is what the look before the save found: a sticky folder.
    if (e.ausgang == Schreibausgang::Schreibgeschuetzt && e.fehler == EPERM) {
        Satz(text, "Sie geh\xF6rt einem anderen Nutzer, und in ihrem Ordner darf nur der Besitzer eine Datei ersetzen.");
    } else if (e.ausgang == Schreibausgang::Schreibgeschuetzt && e.fehler != EROFS) {
        // EROFS is left to the switch, which names the file system instead; with EACCES this
        // sentence stands and the switch adds none.
        Satz(text, "Sie oder ihr Ordner ist schreibgesch\xFCtzt.");
    }
    switch (e.fehler) {
    case ENOSPC: Satz(text, "Der Datentr\xE4ger ist voll."); break;
    case EDQUOT: Satz(text, "Ihr Speicherplatzkontingent ist ersch\xF6pft."); break;
    case ENAMETOOLONG: Satz(text, "Der Dateiname ist f\xFCr das Dateisystem zu lang."); break;
    case EROFS: Satz(text, "Das Dateisystem ist schreibgesch\xFCtzt."); break;
    case EIO: Satz(text, "Der Datentr\xE4ger meldet einen Ein-/Ausgabefehler."); break;
    case EMFILE: Satz(text, "Das Programm hat zu viele Dateien ge\xF6" "ffnet."); break;
    // The system's table of open files is full: other programs hold them too.
    case ENFILE: Satz(text, "Im System sind zu viele Dateien ge\xF6" "ffnet, von allen Programmen zusammen."); break;
    // An errno without a sentence, or 0 where none is known, adds nothing, so the whole text can
    // be empty.
    default: break;
    }
    Satz(text, Aufbewahrungssatz(e));
    return text;
}

std::string Lesefehlergrund(int fehler) {
    switch (fehler) {
    case 0: return {};
    case EACCES:
    case EPERM: return "Das Programm darf sie nicht lesen.";
    case ENOMEM: return "Der Arbeitsspeicher reicht f\xFCr sie nicht aus.";
    default: {
        // Relies on the default outcome being a failure: if gut() held for it, every errno passed
        // on here would give an empty text.
        Schreibergebnis gelesen;  // failed, for the reason alone
        gelesen.fehler = fehler;
        return Schreibfehlergrund(gelesen);
    }
    }
}

std::string Aufbewahrungssatz(const Schreibergebnis& e) {
    if (e.aufbewahrt.empty()) return {};
    const std::string pfad = Pfad_als_Text(e.aufbewahrt.native());
    // Set when a save was taken back and the file kept aside is newer than the one now at the
    // name.
    if (e.aufbewahrt_neuere) {
        return "Die Fassung, die ein anderes Programm w\xE4hrend des Speicherns dort gespeichert hat, wurde als " +
               pfad + " aufbewahrt; unter dem Namen steht eine \xE4ltere.";
    }
    return "Die Fassung, die dort vorher stand, wurde als " + pfad + " aufbewahrt.";
}

}  // namespace kalmor
