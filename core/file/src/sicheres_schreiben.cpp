#include "kalmor/sicheres_schreiben.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "austausch.h"
#include "schreibintern.h"
#include "temporaerdatei.h"

namespace kalmor {

using namespace intern;

namespace {

// The file a path names, through any chain of symbolic links, followed only
// where the kernel's own link protection (fs.protected_symlinks) would follow
// them: a link in a sticky folder that others may write only when it belongs
// to the user or to the folder's owner, since anyone may have put it there
// to lead the save into a folder of the user's. A link that points nowhere
// gives the path it points to, which the write then creates, only when every
// link on the way is the user's own. Nothing where a link is not followed.
std::optional<std::filesystem::path> Ziel_der_Verknuepfung(std::filesystem::path pfad) {
    constexpr int kHoechstens = 40;  // as the kernel limits link chains
    const uid_t ich = ::geteuid();
    bool alle_eigen = true;
    for (int i = 0; i < kHoechstens; ++i) {
        struct stat verweis {};
        if (::lstat(pfad.c_str(), &verweis) != 0 || !S_ISLNK(verweis.st_mode)) break;
        struct stat ordner {};
        if (::stat(Ordner_von(pfad).c_str(), &ordner) != 0) return std::nullopt;
        const bool geschuetzt = (ordner.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
        if (geschuetzt && verweis.st_uid != ich && verweis.st_uid != ordner.st_uid) return std::nullopt;
        alle_eigen = alle_eigen && verweis.st_uid == ich;
        std::error_code ec;
        const std::filesystem::path ziel = std::filesystem::read_symlink(pfad, ec);
        if (ec) return std::nullopt;
        pfad = ziel.is_absolute() ? ziel : pfad.parent_path() / ziel;
    }
    struct stat st {};
    if (!alle_eigen && ::lstat(pfad.c_str(), &st) != 0 && errno == ENOENT) return std::nullopt;
    return pfad;
}

bool Schreibe_alles(int fd, std::string_view bytes) {
    std::size_t geschrieben = 0;
    while (geschrieben < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + geschrieben, bytes.size() - geschrieben);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        geschrieben += static_cast<std::size_t>(n);
    }
    return true;
}

// True when the file behind fd holds exactly the bytes: a temporary file cut
// short (by a full disk that the writes did not report, or by anything else)
// must never replace the target.
bool Haelt_genau(int fd, std::string_view bytes) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || static_cast<std::uintmax_t>(st.st_size) != bytes.size()) return false;
    std::vector<char> puffer(1 << 16);
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const ssize_t n = ::pread(fd, puffer.data(), std::min(puffer.size(), bytes.size() - pos),
                                  static_cast<off_t>(pos));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        if (std::memcmp(puffer.data(), bytes.data() + pos, static_cast<std::size_t>(n)) != 0) return false;
        pos += static_cast<std::size_t>(n);
    }
    return true;
}

// fsync of the folder, so that the rename reaches the disk: 0 when done or
// when nothing is lost without it (a folder that cannot be opened for it,
// write and search rights only, or a file system that does not sync
// folders); otherwise the errno of the failure (EIO for one a test made).
int Sichere_Ordner(const std::filesystem::path& ordner, const Schreibstoerung& stoerung) {
    if (stoerung && stoerung(Schreibschritt::Ordner_sichern, ordner)) return EIO;
    const Dateihandle fd = Oeffne_Ordner(ordner);
    if (fd.fd() < 0 || ::fsync(fd.fd()) == 0) return 0;
    const int fehler = errno;
    return fehler == EINVAL || fehler == EROFS || fehler == ENOTSUP || fehler == EOPNOTSUPP ? 0 : fehler;
}

enum class Zugang { Frei, Keine_Datei, Schreibgeschuetzt, Fremder_Verweis, Ungeprueft };

struct Zielzustand {
    Zugang zugang = Zugang::Frei;
    // Why Schreibgeschuetzt: EACCES, EROFS, or EPERM (a sticky folder); why
    // Ungeprueft: the errno of the look that failed.
    int fehler = 0;
    std::filesystem::path ziel;   // the file the save replaces or creates
    bool gibt_es = false;
    struct stat st {};  // of the target, when it exists
};

// Whether the target (a native path; with `folgen` through links as
// Ziel_der_Verknuepfung follows them) may be replaced: a regular file or
// none, and the user may write it and its folder and, in a sticky folder,
// replace it (the user's own file, or a folder of the user's). The rename
// would otherwise replace a file the user may not write (and give it to the
// user), or fail.
Zielzustand Pruefe_Ziel(const std::filesystem::path& angegeben, bool folgen) {
    Zielzustand z;
    if (auto ziel = folgen ? Ziel_der_Verknuepfung(angegeben) : angegeben) {
        z.ziel = std::move(*ziel);
    } else {
        z.zugang = Zugang::Fremder_Verweis;
        return z;
    }
    const std::filesystem::path ordner = Ordner_von(z.ziel);
    z.gibt_es = ::stat(z.ziel.c_str(), &z.st) == 0;
    // A look that failed (an I/O error) says nothing of what stands there.
    if (!z.gibt_es && errno != ENOENT && errno != ENOTDIR) {
        z.zugang = Zugang::Ungeprueft;
        z.fehler = errno;
        return z;
    }
    struct stat im_ordner {};
    const uid_t ich = ::geteuid();
    if (z.gibt_es && !S_ISREG(z.st.st_mode)) {
        z.zugang = Zugang::Keine_Datei;
    } else if ((z.gibt_es && ::access(z.ziel.c_str(), W_OK) != 0) || ::access(ordner.c_str(), W_OK | X_OK) != 0) {
        z.zugang = Zugang::Schreibgeschuetzt;
        z.fehler = errno == EROFS ? EROFS : EACCES;
    } else if (z.gibt_es && ich != 0 && z.st.st_uid != ich && ::stat(ordner.c_str(), &im_ordner) == 0 &&
               (im_ordner.st_mode & S_ISVTX) != 0 && im_ordner.st_uid != ich) {
        // Only the owner of an entry or of the folder (or root) replaces it there.
        z.zugang = Zugang::Schreibgeschuetzt;
        z.fehler = EPERM;
    }
    return z;
}

// A save that ended before anything reached the target, and why.
Schreibergebnis Nicht_geschrieben(Schreibausgang ausgang, int fehler = 0) {
    Schreibergebnis e;
    e.ausgang = ausgang;
    e.fehler = fehler;
    return e;
}

// Why the file taken out was not the one expected: changed from outside, or
// a look at it that failed and so says nothing of it.
Schreibausgang Nicht_gesehen(const Austausch& a) {
    return a.blickfehler() != 0 ? Schreibausgang::Gescheitert : Schreibausgang::Geaendert;
}

}  // namespace

bool Darf_ersetzen(const std::filesystem::path& ziel) { return Pruefe_Ziel(ziel, true).zugang == Zugang::Frei; }

Schreibergebnis Schreibe_Datei_sicher(const std::filesystem::path& ziel_angegeben, std::string_view bytes,
                                      const Schreibstoerung& stoerung, const Schreibvorgaben& vorgaben) {
    const auto gestoert = [&](Schreibschritt s, const std::filesystem::path& p) {
        return stoerung && stoerung(s, p);
    };
    // A name of the program's own is the target itself: a link there was put
    // by someone else and leads to a file the program never meant to write.
    if (vorgaben.eigener_name && !Ist_eigener_Eintrag(ziel_angegeben)) return Nicht_geschrieben(Schreibausgang::Fremd);
    if (vorgaben.nur_neu || vorgaben.erwartet) {
        // A look that failed (an I/O error, no descriptor free) says nothing
        // of what stands there: the save fails for what it is.
        int fehler = 0;
        bool anders = false;
        if (vorgaben.nur_neu) {
            struct stat st {};
            if (::lstat(ziel_angegeben.c_str(), &st) == 0) {
                anders = true;
            } else if (errno != ENOENT) {
                fehler = errno;
            }
        } else {
            anders = Kennung_oder_Fehler(ziel_angegeben, fehler) != vorgaben.erwartet;
        }
        if (fehler != 0) return Nicht_geschrieben(Schreibausgang::Gescheitert, fehler);
        if (anders) return Nicht_geschrieben(Schreibausgang::Geaendert);
    }

    const Zielzustand vorher = Pruefe_Ziel(ziel_angegeben, !vorgaben.eigener_name);
    switch (vorher.zugang) {
    case Zugang::Keine_Datei: return Nicht_geschrieben(Schreibausgang::Gescheitert);
    case Zugang::Schreibgeschuetzt: return Nicht_geschrieben(Schreibausgang::Schreibgeschuetzt, vorher.fehler);
    case Zugang::Fremder_Verweis: return Nicht_geschrieben(Schreibausgang::Fremd);
    case Zugang::Ungeprueft: return Nicht_geschrieben(Schreibausgang::Gescheitert, vorher.fehler);
    case Zugang::Frei: break;
    }
    const std::filesystem::path& ziel = vorher.ziel;
    const bool gibt_es = vorher.gibt_es;
    const struct stat& alt = vorher.st;
    // The rename below goes by this look: a file put at a name that had to be
    // free, or the expected file gone, since the first look is no target either.
    if ((vorgaben.nur_neu && gibt_es) || (vorgaben.erwartet && !gibt_es)) return Nicht_geschrieben(Schreibausgang::Geaendert);
    if (vorgaben.erwartet && gibt_es &&
        (alt.st_dev != vorgaben.erwartet->geraet || alt.st_ino != vorgaben.erwartet->inode)) {
        return Nicht_geschrieben(Schreibausgang::Geaendert);
    }
    // The first write-back of a file in a run cleans its leftovers, also when
    // it then finds the bytes already there; before the write, so that the
    // space of a leftover is free for it.
    Entferne_Reste(ziel);
    Schreibergebnis ergebnis;
    if (vorgaben.gleiche_auslassen && gibt_es) {
        // Compared through a small buffer, not read whole: fresh pages for a
        // copy of a large file cost more than the comparison.
        struct stat st {};
        if (const Dateihandle bisher = Oeffne_zum_Lesen(ziel, st, nullptr);
            bisher.fd() >= 0 && Haelt_genau(bisher.fd(), bytes)) {
            ergebnis.ausgang = Schreibausgang::Unveraendert;
            ergebnis.kennung = Kennung_von(ziel_angegeben);
            return ergebnis;
        }
    }

    // A new file is created with the mode the folder gives new files (the
    // creation mask, or a default ACL); a replacement starts private and then
    // takes the owner (where the user may give it: otherwise the group), the
    // ACL and attributes and the permission bits of the file it replaces; a
    // file that holds another file's content starts private and takes at
    // most that file's rights (Gib_Rechte_von): of what it replaces, only the
    // very file those rights are of gives its own, never another file put at
    // its name since.
    const std::optional<Dateirechte>* quelle = vorgaben.inhalt_von ? &vorgaben.inhalt_von->rechte : nullptr;
    const bool wie_bisher = gibt_es && (!quelle || (*quelle && (*quelle)->von(alt)));
    Temporaerdatei temp(ziel, gibt_es || quelle ? 0600 : 0666, stoerung);
    // Nothing of the new content reached the target; the errno where known.
    const auto gescheitert = [](int fehler) { return Nicht_geschrieben(Schreibausgang::Gescheitert, fehler); };
    if (!temp.angelegt() || !temp.sperren(stoerung)) return gescheitert(temp.fehler());
    if (wie_bisher) {
        if (::fchown(temp.fd(), alt.st_uid, alt.st_gid) != 0) {
            [[maybe_unused]] const int gruppe = ::fchown(temp.fd(), static_cast<uid_t>(-1), alt.st_gid);
        }
        struct stat neu {};
        ergebnis.besitzer_geaendert =
            ::fstat(temp.fd(), &neu) != 0 || neu.st_uid != alt.st_uid || neu.st_gid != alt.st_gid;
        // From the very file that was checked (a file put at the name since
        // has nothing to give).
        const Dateihandle bisher(::open(ziel.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
        // Without a free descriptor nothing can be said of its ACL: the save
        // fails for what it is, and writes no file with fewer rights.
        if (bisher.fd() < 0 && Zu_viele_Dateien(errno)) return gescheitert(errno);
        struct stat st {};
        ergebnis.attribute_verloren = gestoert(Schreibschritt::Attribute, temp.pfad()) || bisher.fd() < 0 ||
                                      ::fstat(bisher.fd(), &st) != 0 || !Gleiche_Datei(st, alt) ||
                                      !Kopiere_Attribute(bisher.fd(), temp.fd());
        // After the ACL, which sets the same bits. A file system without
        // permission bits refuses this; the file then has the bits that file
        // system shows for every file.
        [[maybe_unused]] const int modus = ::fchmod(temp.fd(), alt.st_mode & 07777);
    }
    if (quelle) {
        Gib_Rechte_von(temp.fd(), *quelle, wie_bisher ? Rechte_bisher::Der_Quelle : Rechte_bisher::Neue);
        // What the file at the name gave others and this one does not: its
        // ACL counts only where it is another file (the file's own ACL that
        // could not be copied is attribute_verloren).
        if (gibt_es) {
            ergebnis.rechte_enger =
                Gibt_weniger_als(temp.fd(), alt, !wie_bisher && Hat_ACL(ziel.c_str()), !wie_bisher);
            ergebnis.rechte_unbekannt = ergebnis.rechte_enger && !*quelle;
            // Another user's file at the name, which the user chose to
            // overwrite, becomes the user's.
            struct stat neu {};
            if (!wie_bisher && (::fstat(temp.fd(), &neu) != 0 || neu.st_uid != alt.st_uid)) {
                ergebnis.besitzer_geaendert = true;
            }
        }
    }

    if (gestoert(Schreibschritt::Schreiben, temp.pfad())) return gescheitert(0);
    if (!Schreibe_alles(temp.fd(), bytes)) return gescheitert(errno);
    if (gestoert(Schreibschritt::Sichern, temp.pfad())) return gescheitert(0);
    if (::fsync(temp.fd()) != 0) return gescheitert(errno);
    if (gestoert(Schreibschritt::Umbenennen, temp.pfad()) || !Haelt_genau(temp.fd(), bytes)) return gescheitert(0);
    temp.fertig();
    struct stat neu {};
    if (::fstat(temp.fd(), &neu) != 0) return gescheitert(errno);
    if (!temp.schliessen(gestoert(Schreibschritt::Schliessen, temp.pfad()))) return gescheitert(temp.fehler());
    Austausch austausch(temp, ziel, gibt_es, stoerung);
    if (!gibt_es) {
        // Expected free: whatever was put at the name meanwhile stays.
        if (!austausch.umbenennen_neu()) {
            if (errno == EEXIST) return Nicht_geschrieben(Schreibausgang::Geaendert);
            return gescheitert(errno);
        }
    }
    // Taken back: the target as it was, or, where another program put a file
    // of its own there meanwhile, that file (changed from outside), and the
    // one that stood there before kept under a name of its own.
    const auto zurueckgenommen = [&](Schreibausgang ausgang, int fehler) {
        Schreibergebnis e = austausch.von_aussen_ersetzt() ? Nicht_geschrieben(Schreibausgang::Geaendert)
                                                      : Nicht_geschrieben(ausgang, fehler);
        e.aufbewahrt = austausch.aufbewahrt();
        e.aufbewahrt_neuere = austausch.aufbewahrt_neuere();
        return e;
    };
    if (gibt_es) {
        if (!austausch.umbenennen()) return gescheitert(temp.fehler());
        // Where the exchange cannot be taken back, the new content stands at
        // the target: written.
        if (!austausch.ersetzte(alt, vorgaben.erwartete_pruefsumme) && austausch.zuruecknehmen()) {
            return zurueckgenommen(Nicht_gesehen(austausch), austausch.blickfehler());
        }
    }
    if (const int fehler = Sichere_Ordner(Ordner_von(ziel), stoerung); fehler != 0) {
        // Not known to be on the disk: the target goes back to what it was
        // where the file system exchanged the two names. Without the exchange
        // the old file is gone already, and the new content stays: written,
        // but perhaps not yet on the disk.
        if (austausch.zuruecknehmen()) return zurueckgenommen(Schreibausgang::Gescheitert, fehler);
        ergebnis.nicht_auf_dem_Datentraeger = true;
    }
    // The file taken out was written since the exchange (by a program that
    // holds it open): it goes back under the target's name with that write.
    if (!austausch.unveraendert() && austausch.zuruecknehmen()) {
        return zurueckgenommen(Nicht_gesehen(austausch), austausch.blickfehler());
    }
    austausch.behalte_neue(alt);
    ergebnis.aufbewahrt = austausch.aufbewahrt();
    ergebnis.ausgang = Schreibausgang::Geschrieben;
    // 5: the look at the target. Another program's save that came right
    // after the new file was put there has replaced it (a later save wins),
    // or another program has removed it.
    const struct stat geschrieben = temp.danach(neu);
    struct stat jetzt {};
    if (::stat(ziel.c_str(), &jetzt) != 0) {
        // Only ENOENT says what stands there: nothing.
        (errno == ENOENT ? ergebnis.gleich_entfernt : ergebnis.danach_ungeprueft) = true;
    } else {
        ergebnis.gleich_ersetzt = !Gleiche_Datei(jetzt, geschrieben);
    }
    struct stat name {};
    if (::lstat(ziel_angegeben.c_str(), &name) == 0) ergebnis.kennung = Kennung_aus(name, geschrieben);
    return ergebnis;
}

}  // namespace kalmor
